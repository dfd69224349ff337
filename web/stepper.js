// The recording of a run and the stepper through it.
//
// The program itself reports what it does to its list (src/list_record_web.cpp,
// web/list_record.js): each call of an operation, with its arguments; each
// basic block of the operations that runs; and each 4-byte store they make.
// The build's table (program_source.js) gives the source line of each store
// of each block, in order, so the page knows the line of every store from
// the block it is in and its place there. The recorder keeps the stores
// into the run's one record, data[i] and length, each with its value (read
// from memory right after the store, at the next thing the program does),
// its line and its call. Nothing is inferred.
//
// The stepper shows the steps one at a time: a slider, Home, Back,
// Play/Pause, Forward and End; the view shows the record as it was right
// after the step's store, and the source beside it marks the line that made
// it. During a run it follows the latest step, played at a readable pace
// (at once under reduced motion); after a run the student can go anywhere.
"use strict";
(() => {
  const page = (globalThis.SeqlistPage ??= {});
  // Steps played while following: one every PACE_MS, and a burst of steps
  // caught up within CATCH_UP_MS, so the view keeps up with the console.
  const PACE_MS = 150;
  const CATCH_UP_MS = 1200;

  page.Recorder = class Recorder {
    // table: the line table; events: {step(step), callEnded(call)}.
    constructor(table, events) {
      this.table = table;
      this.events = events;
      this.steps = [];
      this.pending = null; // the store whose value is not in memory yet
      this.call = null;
      this.list = null;
    }

    attach(list) {
      this.list = list;
    }

    // A basic block of the current operation begins: `guard` is its guard's
    // address, and the operation's first block has the first of its guards.
    block(guard) {
      const call = this.call;
      if (!call) return;
      call.firstGuard ??= guard;
      call.block = (guard - call.firstGuard) / 4;
      call.storeInBlock = 0;
    }

    // Before a 4-byte store to `address`.
    store(address) {
      this.settle();
      const list = this.list;
      const call = this.call;
      let line = 0;
      if (call && call.block >= 0) {
        line = this.table.stores[call.name]?.[call.block]?.[call.storeInBlock] ?? 0;
        call.storeInBlock += 1;
      }
      if (!list) return;
      let field;
      let index = -1;
      if (address === list.lengthAddress) {
        field = "length";
      } else if (
        address >= list.dataAddress &&
        address < list.dataAddress + 4 * list.capacity &&
        (address - list.dataAddress) % 4 === 0
      ) {
        field = "data";
        index = (address - list.dataAddress) / 4;
      } else {
        return; // a copy of the record, or the operation's own locals
      }
      this.pending = { field, index, address, line, call };
    }

    // The program has gone on: the last store is in memory now.
    settle() {
      if (!this.pending) return;
      const step = this.pending;
      this.pending = null;
      step.value = this.list.peek(step.address);
      step.number = this.steps.length + 1;
      this.steps.push(step);
      if (step.call) step.call.steps.push(step);
      this.events.step(step);
    }

    enter(name, args) {
      this.settle();
      const label = `${name}(L${args.map((a) => `, ${a}`).join("")})`;
      this.call = {
        name,
        args,
        label,
        steps: [],
        block: -1,
        storeInBlock: 0,
        firstGuard: null,
        lengthBefore: this.list ? this.list.peek(this.list.lengthAddress) : 0,
      };
    }

    leave(result) {
      this.settle();
      const call = this.call;
      this.call = null;
      if (call) {
        call.result = result;
        this.events.callEnded(call);
      }
    }
  };

  // The record right after step `count` (0: as the run began, every slot 0):
  // its length, and the value of every slot written so far.
  function stateAfter(steps, count) {
    const state = { length: 0, written: new Map() };
    for (let i = 0; i < count; ++i) {
      const step = steps[i];
      if (step.field === "length") state.length = step.value;
      else state.written.set(step.index, step.value);
    }
    return state;
  }

  page.Stepper = class Stepper {
    // elements: {section, count, store, slider, home, back, play, forward,
    // end, source}; words(): the stepper's words; view: the ListView;
    // reducedMotion(): whether to jump.
    constructor(elements, table, view, words, reducedMotion) {
      this.elements = elements;
      this.table = table;
      this.view = view;
      this.words = words;
      this.reducedMotion = reducedMotion;
      this.steps = [];
      this.at = 0; // the step shown, 1-based; 0 before the first
      this.following = true;
      this.timer = null;
      this.drawSource();
      const e = elements;
      e.slider.addEventListener("input", () => this.go(Number(e.slider.value), false));
      e.home.addEventListener("click", () => this.go(1, false));
      e.back.addEventListener("click", () => this.go(this.at - 1, false));
      e.forward.addEventListener("click", () => this.go(this.at + 1, false));
      e.end.addEventListener("click", () => this.go(this.steps.length, true));
      e.play.addEventListener("click", () => (this.timer ? this.pause() : this.play()));
    }

    // A new run: a new recording.
    reset(steps) {
      this.pause();
      this.steps = steps;
      this.at = 0;
      this.following = true;
      this.show();
    }

    // A step was recorded.
    recorded() {
      if (this.following) this.play();
      else this.showControls();
    }

    play() {
      this.following = true;
      if (this.reducedMotion()) {
        this.go(this.steps.length, true);
        return;
      }
      if (this.timer || this.at >= this.steps.length) {
        this.showControls();
        return;
      }
      const behind = this.steps.length - this.at;
      const pace = Math.min(PACE_MS, CATCH_UP_MS / behind);
      this.view.container.dataset.animating = "true";
      this.timer = setTimeout(() => {
        this.timer = null;
        this.go(this.at + 1, true);
        if (this.at < this.steps.length) this.play();
        else delete this.view.container.dataset.animating;
      }, pace);
      this.showControls();
    }

    pause() {
      if (this.timer) clearTimeout(this.timer);
      this.timer = null;
      delete this.view.container.dataset.animating;
      this.showControls();
    }

    // Shows step `number`; `following` keeps the stepper on the latest step.
    go(number, following) {
      const count = this.steps.length;
      if (count === 0) return;
      if (!following) this.pause();
      this.following = following;
      this.at = Math.max(1, Math.min(number, count));
      this.show();
    }

    show() {
      const step = this.steps[this.at - 1] ?? null;
      this.view.drawRecorded(stateAfter(this.steps, this.at), step);
      this.markLine(step ? step.line : 0);
      this.showControls();
    }

    showControls() {
      const w = this.words();
      const e = this.elements;
      const count = this.steps.length;
      const step = this.steps[this.at - 1];
      e.slider.min = count > 0 ? "1" : "0";
      e.slider.max = String(count);
      e.slider.value = String(this.at);
      e.slider.disabled = count === 0;
      e.slider.setAttribute("aria-valuetext", w.count(this.at, count));
      e.count.textContent = w.count(this.at, count);
      e.store.replaceChildren();
      if (step) {
        const code = document.createElement("code");
        code.textContent =
          step.field === "length"
            ? `L.length = ${step.value}`
            : `L.data[${step.index}] = ${step.value}`;
        e.store.append(code, w.inCall(step.call ? step.call.label : "?", step.line));
      }
      // aria-disabled, not disabled: a button that becomes disabled while it
      // has the focus (Forward at the last step) would drop the focus.
      for (const button of [e.home, e.back])
        button.setAttribute("aria-disabled", String(this.at <= 1));
      for (const button of [e.forward, e.end]) {
        button.setAttribute("aria-disabled", String(this.at >= count));
      }
      e.play.textContent = this.timer ? w.pause : w.play;
      e.play.setAttribute("aria-pressed", this.timer ? "true" : "false");
    }

    drawSource() {
      const lines = this.table.text.replace(/\n$/, "").split("\n");
      this.lines = lines.map((text, i) => {
        const line = document.createElement("span");
        line.className = "line";
        line.dataset.line = String(i + 1);
        const number = document.createElement("span");
        number.className = "number";
        number.textContent = String(i + 1);
        number.setAttribute("aria-hidden", "true");
        line.append(number, text, "\n");
        return line;
      });
      this.elements.source.replaceChildren(...this.lines);
      this.elements.source.setAttribute("aria-label", this.table.file);
    }

    markLine(number) {
      for (const line of this.elements.source.querySelectorAll("[aria-current]")) {
        line.removeAttribute("aria-current");
        line.classList.remove("current");
      }
      const line = this.lines[number - 1];
      if (!line) return;
      line.classList.add("current");
      line.setAttribute("aria-current", "step");
      const source = this.elements.source;
      const top = line.offsetTop - source.offsetTop;
      if (
        top < source.scrollTop ||
        top + line.offsetHeight > source.scrollTop + source.clientHeight
      ) {
        source.scrollTop = top - source.clientHeight / 3;
      }
    }

    relabel() {
      this.showControls();
    }
  };
})();
