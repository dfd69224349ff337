// One run of the program, and the one owner of what it is doing: its parts
// (the console, the recorder, the port, the session a link carries, and the
// replay of a link's session), and its phase:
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
// The page (page.js) creates a run and hears of it through `host`; the
// page-long parts learn of a new run from the page, through begin(run),
// once the program has handed over its list.
import { PageConsole } from "./console.js";
import { callLabel } from "./operations.js";
import { ProgramPort } from "./port.js";
import { runProgram } from "./program.js";
import { Recorder } from "./recorder.js";
import { Replay, Session } from "./share.js";

export class Run {
  // elements: the console's; encode: text -> GBK bytes; table: the list's
  // source and its stores (program_source.js); linked: a link's session to
  // replay, or null; host: {begins(run), phase(run), waiting(run, kind),
  // stepped(), callEnded(run, call), calling(), replayed(run, outcome),
  // failed(kind, what), halfWidth(typed, sent)}.
  constructor({ elements, encode, table, linked, host }) {
    this.host = host;
    this.phase = "loading";
    this.record = null; // the list the program handed over
    this.exitStatus = null; // the demonstration's, once it has ended
    this.session = new Session();
    this.console = new PageConsole(
      elements,
      encode,
      (entry) => this.session.taken(entry),
      () => this.takesInput,
      (typed, sent) => host.halfWidth(typed, sent),
    );
    this.recorder = new Recorder(table, {
      recorded: () => host.stepped(),
      callEnded: (call) => host.callEnded(this, call),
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
          (outcome) => host.replayed(this, outcome),
        )
      : null;
  }

  start() {
    runProgram(this.port, (kind, what) => this.fail(kind, what));
  }

  // --- what the program does (through the port) ---

  listed(record) {
    this.record = record;
    // A link whose calls the program's operations do not take is refused whole.
    if (this.replay && !this.replay.fits(record.operations)) {
      this.replay = null;
      this.host.replayed(this, { refused: "malformed" });
    }
    this.host.begins(this);
    this.enter("demonstration");
  }

  // The program waits for `kind`: "line", "key" or "call".
  waiting(kind) {
    if (kind === "key") this.enter("pause");
    if (kind === "call") this.console.stopReading();
    this.host.waiting(this, kind);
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
    this.host.calling();
    return finished;
  }

  // Another run begins: this one's lab ends.
  close() {
    if (this.phase === "failed") return;
    this.enter("ended");
    this.port.close();
  }

  // --- inside ---

  fail(kind, what) {
    if (this.phase === "failed") return;
    this.enter("failed");
    this.host.failed(kind, what);
  }

  enter(phase) {
    this.phase = phase;
    this.host.phase(this);
  }
}
