// What the page says of a run beside its console, in the language shown:
// the status line (what the program waits for), the note under the input
// box (a line typed in full-width went as ASCII), the notice of a link's
// replay, the Run again button once the demonstration has ended, and the
// panel that says the program could not run. A part of every run (run.js):
// it hears the run's phases, waits, replay and failure.
import { callLabel, batchPrompt } from "./operations.js";
import { textOf } from "./words.js";

export class StatusLine {
  // elements: {status, entryNote, notice, failure, again}; words(): the
  // page's words; announce(text): says a text once; stepper: where a
  // replayed link's step is told from.
  constructor(elements, words, { announce, stepper }) {
    this.elements = elements;
    this.words = words;
    this.announce = announce;
    this.stepper = stepper;
    // The status while the program loads, in both languages, as the page
    // stands before any script.
    this.loading = [...elements.status.childNodes];
    this.status = ["loading"]; // [name, ...arguments] of each text shown, or null
    this.entryNote = null;
    this.notice = null;
    this.failure = null;
    this.practising = null; // the label of the call practised, if one is
  }

  // A run starts, replaying `linked` (a link's session or its refusal) or
  // nothing: the program loads.
  start(linked) {
    this.practising = null;
    this.elements.again.hidden = true;
    this.show("entryNote", null);
    this.show("status", ["loading"]);
    if (linked?.refused) this.show("notice", [linked.refused, linked.version]);
    else this.show("notice", linked ? ["replaying"] : null);
  }

  phase(run) {
    if (run.phase === "pause") {
      this.show("status", ["key"]);
      this.announce(this.words().said.pause);
    } else if (run.phase === "lab") {
      this.show("status", ["call", run.exitStatus]);
      this.announce(this.words().said.ended(run.exitStatus));
      this.elements.again.hidden = Boolean(run.practised);
    } else if (run.phase === "failed") {
      this.show("status", ["failed"]);
      this.elements.again.hidden = true;
    }
  }

  // What the program waits for: the count (the driver's read, outside any
  // operation), an element of PutSeqList's batch (with its position in the
  // list), a line of the lab's, a key (told by the phase), the lab's next call.
  waiting(run, kind) {
    if (kind === "call") {
      this.show("status", ["call", run.exitStatus]);
    } else if (kind === "line") {
      const call = run.recorder.call;
      const batch = batchPrompt(call);
      if (batch) this.show("status", ["element", ...batch]);
      else this.show("status", [call || run.phase === "lab" ? "line" : "count"]);
    }
  }

  replayed(run, outcome) {
    if (outcome.refused) {
      this.show("notice", [outcome.refused, outcome.count, outcome.limit]);
    } else if (outcome.stopped) {
      this.show("notice", ["mismatch", outcome.stopped, outcome.of]);
    } else if (run.replay.exercise?.hunt) {
      this.show("notice", ["hunting", run.replay.list]);
    } else if (run.replay.exercise) {
      const { exercise, list, attempt } = run.replay;
      const [name, ...args] = exercise.call;
      this.show("notice", ["practising", list, callLabel(name, args), attempt]);
    } else {
      const { step } = run.replay;
      const { at, count } = this.stepper;
      // Said once, as the alert it is.
      const notice = this.stepper.holds(step)
        ? ["replayed", at, count]
        : ["noSuchStep", step, count];
      this.show("notice", notice);
    }
  }

  // While a call is practised, the status says so, and Run again waits:
  // nothing in the console starts another run then.
  practised(run) {
    const practised = run.practised;
    this.practising = practised ? practised.call.label : null;
    this.elements.again.hidden = Boolean(practised) || run.phase !== "lab";
    this.draw("status");
  }

  // The first failure stays, whatever the runs after it do.
  failed(run, kind, what) {
    if (!this.failure) this.show("failure", [kind, what]);
  }

  halfWidth(run, typed, sent) {
    this.show("entryNote", [typed, sent]);
  }

  relabel() {
    for (const name of ["status", "entryNote", "notice", "failure"]) this.draw(name);
  }

  // --- inside ---

  show(name, words) {
    this[name] = words;
    this.draw(name);
  }

  draw(name) {
    const named = this[name];
    const w = this.words();
    const e = this.elements;
    if (name === "status") {
      if (this.practising) e.status.textContent = w.status.practising(this.practising);
      else if (named[0] === "loading") e.status.replaceChildren(...this.loading);
      else e.status.textContent = textOf(w.status, ...named);
    } else if (name === "entryNote") {
      e.entryNote.textContent = named ? w.halfWidth(...named) : "";
    } else if (name === "notice") {
      e.notice.hidden = !named;
      e.notice.textContent = named ? textOf(w.share, ...named) : "";
    } else if (named) {
      e.failure.replaceChildren(
        document.createTextNode(textOf(w.failure, ...named)),
        document.createElement("br"),
        document.createTextNode(w.failure.advice),
      );
      e.failure.hidden = false;
    }
  }
}
