// One run of the program, and the one owner of what it is doing: its own
// pieces (the console, the recorder, the port, the session a link carries,
// and the replay of a link's session), and its phase:
//
//   loading        the program is loading; input typed meanwhile waits
//   demonstration  the program has handed over its list and runs the
//                  demonstration: it reads the count and the batch
//   pause          it waits for the key at the pause
//   lab            the demonstration has ended; the lab's calls, one at a
//                  time, on the same list (a PutSeqList reads its batch)
//   ended          another run has begun: this one's lab has ended
//   failed         the program could not load, or aborted
//
// The page's parts (page.js makes them, and hands the run their one list)
// hear of the run from the run itself, as a host tells its controllers:
// each part has the hooks it needs of these, each called with the run first
// and in the list's order, and no other.
//
//   begin(run)                  the program has handed over its list
//   phase(run)                  the run entered another phase
//   waiting(run, kind)          the program waits for "line", "key" or "call"
//   recorded(run)               a line or a store was recorded
//   callEnded(run, call)        a call of an operation has ended
//   calling(run)                a lab call was handed to the program
//   replayed(run, outcome)      a link's replay finished, or was refused
//   failed(run, kind, what)     the program could not load, or aborted
//   halfWidth(run, typed, sent) a line typed in full-width went as ASCII
//   practised(run)              practice started, moved on or ended (practise)
//   reported(run, report)       an exercise's score (report)
//
// Once another run has begun, this one tells its parts nothing more.
import { PageConsole } from "./console.js";
import { callLabel } from "./operations.js";
import { ProgramPort } from "./port.js";
import { runProgram } from "./program.js";
import { Recorder } from "./recorder.js";
import { Replay, Session } from "./share.js";

export class Run {
  // elements: the console's; encode: text -> GBK bytes; table: the list's
  // source and its stores (program_source.js); linked: a link's session to
  // replay, or null; parts: the page's parts, told as above.
  constructor({ elements, encode, table, linked, parts }) {
    this.parts = parts;
    this.table = table;
    this.phase = "loading";
    this.record = null; // the list the program handed over
    this.exitStatus = null; // the demonstration's, once it has ended
    this.session = new Session();
    this.practised = null; // what practice practises, as practise() tells
    this.recorder = new Recorder(table, {
      recorded: () => this.tell("recorded"),
      callEnded: (call) => this.tell("callEnded", call),
    });
    this.console = new PageConsole(elements, encode, {
      taken: (entry) => this.session.taken(entry),
      takesInput: () => this.takesInput,
      halfWidth: (typed, sent) => this.tell("halfWidth", typed, sent),
      stamp: () => this.recorder.stamp(),
    });
    this.port = new ProgramPort(this.console, this.recorder, this);
    this.replay = linked
      ? new Replay(
          linked,
          {
            line: (text) => this.console.type(text),
            end: () => this.console.end(),
            key: () => this.console.continueAfterPause(),
            call: (name, args) => this.call(name, args),
          },
          (outcome) => {
            // What the replay gave the console is drawn before the parts
            // hear of it: the page opened with the link shows it all at once.
            this.console.draw();
            this.tell("replayed", outcome);
          },
        )
      : null;
  }

  start() {
    runProgram(this.port, (kind, what) => this.fail(kind, what));
  }

  // --- what the program does (through the port) ---

  listed(record) {
    this.record = record;
    // The faulty versions among the operations, for the exercises alone.
    for (const operation of record.operations) {
      operation.fault = this.table.faults.find((f) => f.function === operation.name) ?? null;
    }
    // A link that the program cannot replay is refused whole.
    const refusal = this.replay?.refusal(record);
    if (refusal) {
      this.replay = null;
      this.tell("replayed", refusal);
    }
    this.tell("begin");
    this.enter("demonstration");
  }

  // The program waits for `kind`: "line", "key" or "call".
  waiting(kind) {
    if (kind === "key") this.enter("pause");
    if (kind === "call") this.console.stopReading();
    this.tell("waiting", kind);
    this.replay?.waiting(kind);
  }

  ended(status) {
    this.exitStatus = status;
    this.console.stopReading();
    this.enter("lab");
  }

  // Whether the lab goes on to wait for another call.
  get labGoesOn() {
    return this.phase === "lab";
  }

  // --- what the page does ---

  // Whether the console takes what is typed: up to the demonstration's end,
  // and during a lab's call (PutSeqList reads its batch).
  get takesInput() {
    return ["loading", "demonstration", "pause"].includes(this.phase) || this.port.calling;
  }

  // Hands the program the lab's call of `name` with `args` (checked
  // already): returns a promise of the call once it has ended (null if
  // another run begins first), or null where the program waits for no call.
  call(name, args) {
    const finished = this.port.call(name, args);
    if (!finished) return null;
    this.session.called(name, args);
    this.console.head(callLabel(name, args));
    this.tell("calling");
    return finished;
  }

  // Practice says what it practises: {call, moment, asking}, the call, the
  // last event of the recording it shows, and whether it asks a question
  // (not at its score), or null once it has ended. While it asks, what
  // would show the answers is held back from view: the console's lines
  // that the call wrote after that moment here, and the parts' own views
  // of the call (practised); while it is open at all, the lab's calls and
  // a new run wait.
  practise(practised) {
    this.practised = practised;
    const { call, moment, asking } = practised ?? {};
    this.console.holdBack(asking ? { call: call.number, moment } : null);
    this.tell("practised");
  }

  // An exercise's score, once practice or the hunt has it: {right, total,
  // answers}, the answers as the student gave them (reported).
  report(report) {
    this.tell("reported", report);
  }

  // Another run begins: this one's lab ends, and its parts are the new one's.
  close() {
    if (this.phase !== "failed") {
      this.enter("ended");
      this.port.close();
    }
    this.parts = [];
  }

  // --- inside ---

  fail(kind, what) {
    if (this.phase === "failed" || this.phase === "ended") return;
    this.console.disable();
    this.enter("failed");
    this.tell("failed", kind, what);
  }

  enter(phase) {
    this.phase = phase;
    this.tell("phase");
  }

  tell(hook, ...args) {
    for (const part of this.parts) part[hook]?.(this, ...args);
  }
}
