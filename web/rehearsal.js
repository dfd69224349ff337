// A run of the program that nobody sees: a session replayed in a fresh
// instance of the program, with a console of its own that is drawn
// nowhere and no part of the page's, for the page to read its recording
// (the teacher's form checks an exercise's call so; find the fault runs
// the real InsertList and a faulty version on the same list so). It ends
// once its replay has.
import { Run } from "./run.js";
import { Exercise } from "./share.js";

// Replays `session` (as a link's is replayed); resolves with {run,
// outcome}, the run that ended and the replay's outcome, or {failed: kind}
// as its outcome where the program did not run. `table`, `encode`: as a
// Run takes them.
export function rehearse(session, { table, encode }) {
  return new Promise((resolve) => {
    const drawnNowhere = (tag) => document.createElement(tag);
    const elements = {
      transcript: drawnNowhere("div"),
      input: drawnNowhere("input"),
      endInput: drawnNowhere("button"),
      pressKey: drawnNowhere("button"),
    };
    const ending = {
      replayed(run, outcome) {
        run.close();
        resolve({ run, outcome });
      },
      failed(run, kind) {
        resolve({ run, outcome: { failed: kind } });
      },
    };
    new Run({ elements, encode, table, linked: session, parts: [ending] }).start();
  });
}

// Makes `call` ([name, ...args]) on a list of `list`'s elements, built by
// the program: resolves with {call, list}, the call as recorded and the
// list's elements after it, or null where the program did not get to it.
export async function callOn(list, call, program) {
  const { run, outcome } = await rehearse(new Exercise({ list }, call).session(1), program);
  const made = run.recorder.calls.at(-1);
  if (!outcome.replayed || made?.name !== call[0]) return null;
  const { length, values } = run.recorder.latest;
  return { call: made, list: [...values.subarray(0, length)] };
}
