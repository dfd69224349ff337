// The run's calls of the list's operations, each written as C++ with its
// result (`InsertList(L, 3, 0) → 1`), and in a sentence what it did to the
// list: the demonstration's calls, then, under a heading of their own, the
// student's in the lab, as the recorder (recorder.js) hands them over when
// they end. A batch that PutSeqList refuses in the demonstration changes
// what the run does next, so it is said (the console says the rest). While
// a call is practised, its entry is held back from view: it tells what
// the student is asked.
import { element } from "./element.js";
import { factsOf, refusedBatch, written } from "./operations.js";

export class CallLog {
  // list: the <ol>; words(): the current language's view words;
  // announce(text): says a text once.
  constructor(list, words, announce) {
    this.list = list;
    this.words = words;
    this.announce = announce;
    this.run = null;
    this.entries = []; // [item, call], or [item, null] for the lab's heading
    this.held = null; // the call whose entry is held back
  }

  // A new run: no calls yet.
  begin(run) {
    this.run = run;
    this.entries = [];
    this.list.replaceChildren();
  }

  // A call has ended. The lab's first call comes after the lab's heading.
  callEnded(run, call) {
    const last = this.entries.at(-1);
    if (call.fromLab && !(last && (last[1] === null || last[1].fromLab))) this.append(null);
    this.append(call);
    if (refusedBatch(call) && !call.fromLab) this.announce(this.sentence(call));
  }

  // What the call did, in a sentence ("" where the C++ says it all).
  sentence(call) {
    const batchLimit = this.run.record.batchLimit;
    return this.words().callSentence(factsOf(call, { lengthDone: true, batchLimit }));
  }

  practised(run) {
    this.held = run.practised?.asking ? run.practised.call : null;
    for (const [item, call] of this.entries) item.hidden = call !== null && call === this.held;
  }

  relabel() {
    for (const [item, call] of this.entries) this.draw(item, call);
  }

  // --- inside ---

  // A call's item is numbered as the call is, so that the lab's heading,
  // an item too, is not counted.
  append(call) {
    const item = element("li", call ? "" : "lab-start");
    if (call) item.value = call.number;
    item.hidden = call !== null && call === this.held;
    this.entries.push([item, call]);
    this.draw(item, call);
    this.list.append(item);
  }

  draw(item, call) {
    if (!call) {
      item.textContent = this.words().labCalls;
      return;
    }
    const sentence = this.sentence(call);
    item.replaceChildren(element("code", "", written(call)));
    if (sentence) item.append(" ", sentence);
  }
}
