// The view of the run's one ArrayList, drawn from the program's own memory
// as it runs: its slots in a grid, ten to a row, and a strip of its
// elements that stays next to the console.
//
// The view shows what the record holds, no more: the slots below `length`
// with their elements, the slots from `length` up drawn empty (they carry
// no meaning, so the view does not read them). After each console write it
// reads the record again. A batch shows up all at once, since PutSeqList
// adds it to `length` only after its last element; an insertion is played
// as the shift it is, the last element first, in at most SHIFT_MS, or at
// once under reduced motion. A change that comes while another plays ends
// that one first, so the view is never further behind the console than one
// shift. Each change is said in one sentence, politely, to a screen reader.
"use strict";
(globalThis.SeqlistPage ??= {}).ListView = (() => {
  // The whole shift however many elements move: long enough to follow, short
  // enough that the view keeps up with the console.
  const SHIFT_MS = 1200;
  // No single step slower than this, so that a short shift is not sluggish.
  const LONGEST_STEP_MS = 160;

  // Where `after` is `before` with one element inserted: the 0-based index,
  // or -1. Where the new element equals a neighbour the record alone cannot
  // tell which of the equal elements moved; the earliest index is taken.
  function insertionIndex(before, after) {
    if (after.length !== before.length + 1) return -1;
    let index = 0;
    while (index < before.length && before[index] === after[index]) ++index;
    for (let i = index; i < before.length; ++i) {
      if (before[i] !== after[i + 1]) return -1;
    }
    while (index > 0 && after[index - 1] === after[index]) --index;
    return index;
  }

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  return class ListView {
    // container: the view's section; strip: the element beside the console;
    // words(): the current language's view words; reducedMotion(): whether
    // to show changes at once.
    constructor(container, strip, words, reducedMotion) {
      this.container = container;
      this.strip = strip;
      this.words = words;
      this.reducedMotion = reducedMotion;
      this.list = null; // what the program handed over: capacity, batchLimit, read()
      this.shown = []; // the elements the grid shows now
      this.read = []; // the elements read last
      this.finishShift = null; // ends the shift that plays, at once
      this.timers = [];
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
        this.heading, this.lengthLine, this.grid, this.legend, this.step, this.history, this.why);
      this.relabel();
    }

    // A new run: the program hands over its list.
    attach(list) {
      this.stop();
      this.list = list;
      this.shown = [];
      this.read = [];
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
      this.draw([]);
      this.say("initial");
      this.relabel();
    }

    // After a console write: reads the record and shows what changed.
    update() {
      if (!this.list) return;
      const elements = this.list.read();
      const changed =
        elements.length !== this.read.length || elements.some((e, i) => e !== this.read[i]);
      if (!changed) return;
      this.read = elements;
      if (this.finishShift) this.finishShift();
      this.show(elements);
    }

    // What the program refused, which leaves the record as it was:
    // {batch: count} or {insertion: position}.
    refused(what) {
      if (!this.list) return;
      if (this.finishShift) this.finishShift();
      for (const slot of this.slots) slot.classList.remove("batch", "moved", "inserted");
      if ("batch" in what) {
        this.say("batchRefused", what.batch, this.shown.length, this.list.batchLimit);
      } else {
        this.say("insertionRefused", what.insertion, this.shown.length);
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
          swatch("capacity", words.legendCapacity(capacity)));
        for (const slot of this.slots) this.label(slot);
      }
      this.drawStrip();
      if (this.sentence) this.step.textContent = this.sentenceText();
      for (const entry of this.history.children) {
        const [name, ...args] = JSON.parse(entry.dataset.sentence);
        const text = words[name];
        entry.textContent = typeof text === "function" ? text(...args) : text;
      }
    }

    // --- inside ---

    say(name, ...args) {
      this.sentence = [name, ...args];
      this.step.textContent = this.sentenceText();
      const entry = element("li", "", this.step.textContent);
      entry.dataset.sentence = JSON.stringify(this.sentence);
      this.history.append(entry);
    }

    sentenceText() {
      const [name, ...args] = this.sentence;
      const text = this.words()[name];
      return typeof text === "function" ? text(...args) : text;
    }

    show(elements) {
      const before = this.shown;
      for (const slot of this.slots) slot.classList.remove("batch", "moved", "inserted");
      const index = insertionIndex(before, elements);
      if (before.length > 0 && index >= 0) {
        this.playInsertion(before, elements, index);
        return;
      }
      this.draw(elements);
      if (elements.length > before.length) {
        for (let i = before.length; i < elements.length; ++i) this.slots[i].classList.add("batch");
        const words = this.words();
        this.say("batch", elements.length - before.length,
          words.range(before.length + 1, elements.length), before.length, elements.length);
      } else {
        this.say("changed", before.length, elements.length);
      }
    }

    // Draws `elements` in the slots below their count, and the rest empty.
    draw(elements) {
      this.shown = elements;
      this.slots.forEach((slot, i) => this.setSlot(slot, i < elements.length ? elements[i] : null));
      this.container.dataset.length = String(elements.length);
      this.lengthField.value = String(elements.length);
      this.drawStrip();
    }

    drawStrip() {
      const words = this.words();
      const shown = this.shown;
      this.strip.replaceChildren(
        element("span", "strip-label", words.stripLabel),
        element("code", "strip-length", `L.length = ${shown.length}`),
        " ",
        element("span", "strip-values", `[ ${shown.join(" ")}${shown.length ? " " : ""}]`));
    }

    setSlot(slot, value) {
      const field = slot.querySelector(".value");
      slot.classList.toggle("filled", value !== null);
      field.textContent = value === null ? "" : String(value);
      this.label(slot);
    }

    label(slot) {
      const words = this.words();
      const value = slot.querySelector(".value").textContent;
      slot.setAttribute("aria-label",
        `${words.position(Number(slot.dataset.position))}: ${value === "" ? words.empty : value}`);
    }

    // The shift, last element first, then the new element at its position.
    playInsertion(before, after, index) {
      const moving = before.length - index;
      const position = index + 1;
      const words = this.words();
      this.say("insertion", position, after[index], moving,
        words.range(position, before.length), before.length, after.length);
      const end = () => {
        for (const timer of this.timers) clearTimeout(timer);
        this.timers = [];
        this.finishShift = null;
        delete this.container.dataset.animating;
        this.draw(after);
        for (let i = index + 1; i < after.length; ++i) this.slots[i].classList.add("moved");
        this.slots[index].classList.add("inserted");
      };
      if (this.reducedMotion() || moving === 0) {
        end();
        return;
      }
      this.finishShift = end;
      this.container.dataset.animating = "true";
      const step = Math.min(LONGEST_STEP_MS, SHIFT_MS / (moving + 1));
      this.draw(before);
      for (let k = 0; k < moving; ++k) {
        const from = before.length - 1 - k; // the last element first
        this.timers.push(setTimeout(() => {
          this.setSlot(this.slots[from + 1], before[from]);
          this.slots[from + 1].classList.add("moved");
        }, step * k));
      }
      this.timers.push(setTimeout(end, step * moving));
    }

    stop() {
      for (const timer of this.timers) clearTimeout(timer);
      this.timers = [];
      this.finishShift = null;
      this.sentence = null;
      delete this.container.dataset.animating;
    }
  };
})();
