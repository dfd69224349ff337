// The view of the run's one ArrayList: its 100 slots in a grid, drawn from
// the program's own memory as it runs.
//
// The view shows what the record holds, no more: the slots below `length`
// with their elements, the slots from `length` up drawn empty (they carry
// no meaning, so the view does not read them). After each console write it
// reads the record again; when it has changed, the slots that changed are
// highlighted. A batch shows up all at once, since PutSeqList adds it to
// `length` only after its last element, and an insertion is played as the
// shift it is: the elements from the position on move one slot toward the
// end, the last one first, then the new element lands.

const SHIFT_SECONDS = 1.2; // the whole shift, however many elements move
const LONGEST_STEP_MS = 160;
const HOLD_MS = 700; // how long a batch stays in view before the next change plays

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
  // Earliest consistent index: step back over elements equal to the new one.
  while (index > 0 && after[index - 1] === after[index]) --index;
  return index;
}

export class ListView {
  constructor(container) {
    this.container = container;
    this.list = null; // what the program handed over: capacity, batchLimit, read()
    this.shown = []; // the elements the grid shows now
    this.read = []; // the elements read last
    this.queue = []; // changes read but not shown yet, in order
    this.playing = false;
    this.timers = [];
    this.stats = { updates: 0, changes: 0, totalMs: 0, longestMs: 0 };
    container.innerHTML = `
      <h2>The list in memory <span class="sub">ArrayList L</span></h2>
      <p class="length"><code>L.length</code> = <output id="list-length">0</output></p>
      <div class="slots" id="list-slots" role="list" aria-label="The 100 slots of L.data"></div>
      <p class="legend">
        <span><span class="swatch batch"></span> the last batch</span>
        <span><span class="swatch moved"></span> moved</span>
        <span><span class="swatch inserted"></span> inserted</span>
        <span><span class="swatch limit"></span> 99: batch limit</span>
        <span><span class="swatch capacity"></span> 100: capacity</span>
      </p>
      <p class="step" id="list-step" aria-live="polite"></p>
      <p class="why" id="list-why"></p>
      <ol class="steps" id="list-steps" aria-label="The steps that changed the list"></ol>`;
    this.lengthField = container.querySelector("#list-length");
    this.grid = container.querySelector("#list-slots");
    this.stepLine = container.querySelector("#list-step");
    this.whyLine = container.querySelector("#list-why");
    this.stepLog = container.querySelector("#list-steps");
  }

  // A new run: the program hands over its list.
  attach(list) {
    this.stop();
    this.list = list;
    this.shown = [];
    this.read = [];
    this.grid.replaceChildren();
    this.stepLog.replaceChildren();
    this.slots = [];
    for (let position = 1; position <= list.capacity; ++position) {
      const slot = document.createElement("div");
      slot.className = "slot";
      slot.dataset.position = String(position);
      slot.setAttribute("role", "listitem");
      slot.innerHTML = `<span class="position">${position}</span><span class="value"></span>`;
      if (position === list.batchLimit) {
        slot.classList.add("limit");
        slot.title = `position ${position}: a batch may fill the list up to here`;
      } else if (position === list.capacity) {
        slot.classList.add("capacity");
        slot.title = `position ${position}: the capacity; only an insertion fills it`;
      }
      this.grid.append(slot);
      this.slots.push(slot);
    }
    this.container.dataset.length = "0";
    this.lengthField.value = "0";
    this.stepLine.textContent = "The list is empty: InitList set length to 0.";
    this.whyLine.textContent =
      "The view shows what the record holds: the slots below length, and the rest as " +
      "empty. During a batch length does not change: PutSeqList stores each number in its " +
      "slot as it reads it, but adds the batch to length only once, after the last one, so " +
      "the batch's numbers appear together when it ends. " +
      `A batch may bring the list to ${list.batchLimit} elements at most; only an insertion ` +
      `fills slot ${list.capacity}.`;
  }

  // After a console write: reads the record and shows what changed.
  update() {
    if (!this.list) return;
    const started = performance.now();
    const elements = this.list.read();
    const changed =
      elements.length !== this.read.length || elements.some((e, i) => e !== this.read[i]);
    if (changed) {
      this.read = elements;
      this.queue.push(elements);
      this.playNext();
    }
    const ms = performance.now() - started;
    this.stats.updates += 1;
    this.stats.changes += changed ? 1 : 0;
    this.stats.totalMs += ms;
    this.stats.longestMs = Math.max(this.stats.longestMs, ms);
  }

  // Shows the changes one after the other, each for long enough to be seen.
  playNext() {
    if (this.playing) return;
    const next = this.queue.shift();
    if (next === undefined) {
      delete this.container.dataset.animating;
      return;
    }
    this.playing = true;
    this.container.dataset.animating = "true";
    const done = () => {
      this.playing = false;
      this.playNext();
    };
    if (!this.show(next, done)) this.timers.push(setTimeout(done, HOLD_MS));
  }

  // Shows a change; returns true when it plays a shift that calls `done`.
  show(elements, done) {
    const before = this.shown;
    this.shown = elements;
    this.logStep(elements);
    for (const slot of this.slots) slot.classList.remove("batch", "moved", "inserted", "changed");
    const index = insertionIndex(before, elements);
    if (before.length > 0 && index >= 0) {
      this.playInsertion(before, elements, index, done);
      return true;
    }
    this.draw(elements);
    if (elements.length > before.length) {
      const added = elements.length - before.length;
      for (let i = before.length; i < elements.length; ++i) this.slots[i].classList.add("batch");
      this.stepLine.textContent =
        `PutSeqList: ${added} element${added === 1 ? "" : "s"} at positions ` +
        `${before.length + 1}–${elements.length}, added to length at once; ` +
        `length ${before.length} → ${elements.length}.`;
    } else {
      for (let i = 0; i < elements.length; ++i) {
        if (elements[i] !== before[i]) this.slots[i].classList.add("changed");
      }
      this.stepLine.textContent = `length ${before.length} → ${elements.length}.`;
    }
    return false;
  }

  // Each change of the record, as it was read: its length and elements.
  logStep(elements) {
    const entry = document.createElement("li");
    entry.dataset.length = String(elements.length);
    entry.dataset.elements = JSON.stringify(elements);
    entry.textContent =
      `length ${elements.length}: [ ${elements.join(" ")}${elements.length ? " " : ""}]`;
    this.stepLog.append(entry);
  }

  // Draws `elements` in the slots below their count, and the rest empty.
  draw(elements) {
    this.slots.forEach((slot, i) => this.setSlot(slot, i < elements.length ? elements[i] : null));
    this.container.dataset.length = String(elements.length);
    this.lengthField.value = String(elements.length);
  }

  setSlot(slot, value) {
    const field = slot.querySelector(".value");
    slot.classList.toggle("filled", value !== null);
    field.textContent = value === null ? "" : String(value);
    field.title = value === null ? "" : String(value);
  }

  // The shift, last element first, then the new element at its position.
  playInsertion(before, after, index, done) {
    const moving = before.length - index;
    const step = Math.min(LONGEST_STEP_MS, (SHIFT_SECONDS * 1000) / (moving + 1));
    this.draw(before);
    for (let k = 0; k < moving; ++k) {
      const from = before.length - 1 - k; // the last element first
      this.timers.push(
        setTimeout(() => {
          this.setSlot(this.slots[from + 1], before[from]);
          this.slots[from + 1].classList.add("moved");
        }, step * k),
      );
    }
    this.timers.push(
      setTimeout(() => {
        this.draw(after);
        for (let i = index + 1; i < after.length; ++i) this.slots[i].classList.add("moved");
        this.slots[index].classList.add("inserted");
        done();
      }, step * moving),
    );
    const position = index + 1;
    this.stepLine.textContent =
      `InsertList at position ${position}: ` +
      (moving > 0
        ? `positions ${position}–${before.length} moved one slot toward the end, the last ` +
          `one first; then ${after[index]} was stored at position ${position}`
        : `${after[index]} was stored at position ${position}`) +
      `; length ${before.length} → ${after.length}. ` +
      `(${moving} element${moving === 1 ? "" : "s"} moved: inserting nearer the front ` +
      "of a long list moves more.)";
  }

  // A new run: whatever was still to play is dropped.
  stop() {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers = [];
    this.queue = [];
    this.playing = false;
    delete this.container.dataset.animating;
  }
}
