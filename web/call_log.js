// The run's calls of the list's operations, each written as C++ with its
// result (`InsertList(L, 3, 0) → 1`), and in a sentence what it did to the
// list: the demonstration's calls, then the student's own in the lab, as
// the recorder (recorder.js) hands them over when they end.
"use strict";
(globalThis.SeqlistPage ??= {}).CallLog = (() => {
  const { element } = globalThis.SeqlistPage;

  return class CallLog {
    // list: the <ol>; words(): the current language's view words; limits():
    // {batchLimit}, what the program handed over.
    constructor(list, words, limits) {
      this.list = list;
      this.words = words;
      this.limits = limits;
      this.entries = []; // [item, call] or [item, null] for the lab's start
    }

    // A new run: no calls yet.
    clear() {
      this.entries = [];
      this.list.replaceChildren();
    }

    // The lab's calls begin here.
    labBegins() {
      const item = element("li", "lab-start");
      this.entries.push([item, null]);
      this.draw(item, null);
      this.list.append(item);
    }

    // A call has ended.
    add(call) {
      const item = element("li");
      this.entries.push([item, call]);
      this.draw(item, call);
      this.list.append(item);
    }

    // C++ for the call and its result: `PositionList(L, 7) → 5`.
    static written(call) {
      return call.label + (call.result === undefined ? "" : ` → ${call.result}`);
    }

    // What the call did, in a sentence ("" where the C++ says it all).
    said(call) {
      return this.words().callSentence(call, { lengthDone: true, ...this.limits() });
    }

    relabel() {
      for (const [item, call] of this.entries) this.draw(item, call);
    }

    draw(item, call) {
      if (!call) {
        item.textContent = this.words().labCalls;
        return;
      }
      const sentence = this.said(call);
      item.replaceChildren(element("code", "", CallLog.written(call)));
      if (sentence) item.append(" ", sentence);
    }
  };
})();
