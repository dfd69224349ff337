// The view of the run's one ArrayList: its slots in a grid, ten to a row,
// and a strip of its elements that stays next to the console.
//
// The grid shows the record as the stepper (stepper.js) hands it over, as
// it was right after one recorded store: the slots below `length` with their
// elements, a slot at or above `length` that was written as written but
// outside the list (during a batch, and during the shift before `length`
// grows), the rest empty. The slots the current call has stored to are
// marked (a batch, the moved elements, the inserted one). The strip reads
// the record from memory after each console write. Each call that changes
// the list, or refuses to, is said in one sentence, politely, to a screen
// reader, from the call's own arguments and recorded stores.
"use strict";
(globalThis.SeqlistPage ??= {}).ListView = (() => {
  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  return class ListView {
    // container: the view's section; strip: the element beside the console;
    // words(): the current language's view words. The pace of the changes
    // is the stepper's.
    constructor(container, strip, words) {
      this.container = container;
      this.strip = strip;
      this.words = words;
      this.list = null; // what the program handed over: capacity, batchLimit, read()
      this.read = []; // the elements read last, for the strip
      this.sentence = null; // [name, ...arguments] of the last change's words
      this.heading = element("h2");
      this.lengthLine = element("p", "length");
      this.lengthField = element("output");
      this.lengthField.id = "list-length";
      this.lengthLine.append(element("code", "", "L.length"), " = ", this.lengthField);
      this.grid = element("div", "slots");
      this.grid.setAttribute("role", "list");
      this.legend = element("p", "legend");
      this.step = element("p", "step");
      this.step.id = "list-step";
      this.step.setAttribute("aria-live", "polite");
      this.why = element("p", "why");
      // Every change of the run, in order: what the live sentence said.
      this.history = element("ol", "history");
      this.history.id = "list-history";
      container.replaceChildren(
        this.heading,
        this.lengthLine,
        this.grid,
        this.legend,
        this.step,
        this.history,
        this.why,
      );
      this.relabel();
    }

    // A new run: the program hands over its list.
    attach(list) {
      this.stop();
      this.list = list;
      this.slots = [];
      const slots = [];
      for (let position = 1; position <= list.capacity; ++position) {
        const slot = element("div", "slot");
        slot.dataset.position = String(position);
        slot.setAttribute("role", "listitem");
        slot.append(element("span", "position", String(position)), element("span", "value"));
        if (position === list.batchLimit) slot.classList.add("limit");
        if (position === list.capacity) slot.classList.add("capacity");
        slots.push(slot);
      }
      this.grid.replaceChildren(...slots);
      this.history.replaceChildren();
      this.slots = slots;
      this.drawRecorded({ length: 0, written: new Map() }, null);
      this.read = [];
      this.drawStrip();
      this.relabel();
    }

    // After a console write: the strip shows the record as it is now.
    update() {
      if (!this.list) return;
      this.read = this.list.read();
      this.drawStrip();
    }

    // The record right after a recorded step: {length, written}, and the
    // step itself (null before the first).
    drawRecorded(state, step) {
      if (!this.list) return;
      this.slots.forEach((slot, i) => {
        const inside = i < state.length;
        const value = state.written.has(i) ? state.written.get(i) : inside ? 0 : null;
        this.setSlot(slot, value, inside);
        slot.classList.remove("batch", "moved", "inserted", "stored");
      });
      const call = step && step.call;
      if (call) {
        const inserted = call.name === "InsertList" ? call.args[0] - 1 : -1;
        for (const done of call.steps) {
          if (done.number > step.number || done.field !== "data") continue;
          const slot = this.slots[done.index];
          if (call.name === "PutSeqList") slot.classList.add("batch");
          else if (
            done.index === inserted &&
            done === call.steps.filter((s) => s.field === "data").at(-1)
          )
            slot.classList.add("inserted");
          else if (call.name === "InsertList") slot.classList.add("moved");
        }
        if (step.field === "data") this.slots[step.index].classList.add("stored");
      }
      this.lengthLine.classList.toggle("stored", Boolean(step && step.field === "length"));
      this.container.dataset.length = String(state.length);
      this.lengthField.value = String(state.length);
    }

    // A call has ended: what it did to the list, in one sentence.
    callEnded(call) {
      if (!this.list) return;
      const words = this.words();
      const data = call.steps.filter((s) => s.field === "data");
      const length = call.steps.filter((s) => s.field === "length").at(-1);
      const before = call.lengthBefore;
      if (call.name === "InitList") {
        this.say("initial");
      } else if (call.name === "PutSeqList") {
        if (call.steps.length === 0 && call.args[0] > this.list.batchLimit - before) {
          this.say("batchRefused", call.args[0], before, this.list.batchLimit);
        } else if (data.length > 0) {
          const indices = data.map((s) => s.index);
          this.say(
            "batch",
            data.length,
            words.range(Math.min(...indices) + 1, Math.max(...indices) + 1),
            before,
            length ? length.value : before,
          );
        }
      } else if (call.name === "InsertList") {
        const [position, e] = call.args;
        if (call.result === 0) {
          this.say("insertionRefused", position, before);
        } else {
          const moved = data.length - 1;
          this.say(
            "insertion",
            position,
            e,
            moved,
            words.range(position, before),
            before,
            length ? length.value : before,
          );
        }
      }
    }

    // The words again, in the language now chosen.
    relabel() {
      const words = this.words();
      this.heading.replaceChildren(words.heading, " ", element("span", "sub", "ArrayList L"));
      this.container.setAttribute("aria-label", words.heading);
      this.strip.setAttribute("aria-label", words.strip);
      if (this.list) {
        const { capacity, batchLimit } = this.list;
        this.grid.setAttribute("aria-label", words.slots(capacity));
        this.slots[batchLimit - 1].title = words.limitTitle(batchLimit);
        this.slots[capacity - 1].title = words.capacityTitle(capacity);
        this.why.textContent = words.why(batchLimit, capacity);
        const swatch = (name, text) => {
          const entry = element("span");
          entry.append(element("span", `swatch ${name}`), ` ${text}`);
          return entry;
        };
        this.legend.replaceChildren(
          swatch("batch", words.legendBatch),
          swatch("moved", words.legendMoved),
          swatch("inserted", words.legendInserted),
          swatch("limit", words.legendLimit(batchLimit)),
          swatch("capacity", words.legendCapacity(capacity)),
        );
        for (const slot of this.slots) this.label(slot);
      }
      this.drawStrip();
      if (this.sentence) this.step.textContent = this.sentenceText(this.sentence);
      for (const entry of this.history.children) {
        entry.textContent = this.sentenceText(JSON.parse(entry.dataset.sentence));
      }
    }

    // --- inside ---

    say(name, ...args) {
      this.sentence = [name, ...args];
      this.step.textContent = this.sentenceText(this.sentence);
      const entry = element("li", "", this.step.textContent);
      entry.dataset.sentence = JSON.stringify(this.sentence);
      this.history.append(entry);
    }

    // The words of [name, ...arguments] in the language now chosen.
    sentenceText([name, ...args]) {
      const text = this.words()[name];
      return typeof text === "function" ? text(...args) : text;
    }

    drawStrip() {
      const words = this.words();
      const shown = this.read;
      this.strip.replaceChildren(
        element("span", "strip-label", words.stripLabel),
        element("code", "strip-length", `L.length = ${shown.length}`),
        " ",
        element("span", "strip-values", `[ ${shown.join(" ")}${shown.length ? " " : ""}]`),
      );
    }

    // `value` null: an empty slot; `inside`: below length.
    setSlot(slot, value, inside) {
      const field = slot.querySelector(".value");
      slot.classList.toggle("filled", value !== null && inside);
      slot.classList.toggle("outside", value !== null && !inside);
      field.textContent = value === null ? "" : String(value);
      this.label(slot);
    }

    label(slot) {
      const words = this.words();
      const value = slot.querySelector(".value").textContent;
      const shown =
        value === ""
          ? words.empty
          : slot.classList.contains("outside")
            ? words.outside(value)
            : value;
      slot.setAttribute("aria-label", `${words.position(Number(slot.dataset.position))}: ${shown}`);
    }

    stop() {
      this.sentence = null;
      delete this.container.dataset.animating;
    }
  };
})();
