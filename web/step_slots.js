// A short row of a record's slots that stays in view while the student
// works below it, on a phone too: `length`, and a few slots around one of
// them, with their positions, their values and the marks of the grid. The
// stepper's row (beside its controls) shows the record at the step, around
// the slot the step stored to (or around `length`, when it stored that);
// the lab's (lab.js) the list as it stands, around the last call's
// stores. It draws its few slots afresh each time.
import { element } from "./element.js";
import { drawSlot } from "./slot.js";

// Slots in the row: the stored one in the middle where it can be.
const WIDTH = 7;

export class StepSlots {
  // container: the row's element; words(): the current language's view words.
  constructor(container, words) {
    this.container = container;
    this.words = words;
    this.length = element("code", "step-length");
    this.before = element("span", "more", "…");
    this.after = element("span", "more", "…");
    this.row = element("div", "step-row");
    this.cells = [];
    for (let k = 0; k < WIDTH; ++k) {
      const cell = element("div", "slot");
      cell.append(element("span", "position"), element("span", "value"));
      this.cells.push(cell);
    }
    this.row.append(this.before, ...this.cells, this.after);
    this.row.setAttribute("role", "list");
    for (const cell of this.cells) cell.setAttribute("role", "listitem");
    container.replaceChildren(this.length, this.row);
    this.state = null;
    this.relabel();
  }

  // The stepper's step: around the slot it stored to, or the length.
  showStep(state) {
    const center =
      state.stored >= 0 ? state.stored : Math.max(0, Math.min(state.length, state.capacity) - 1);
    this.show(state, center);
  }

  // The record `state` (a StepState, or what has its fields), around slot
  // `center`.
  show(state, center) {
    this.state = state;
    const first = Math.max(0, Math.min(center - (WIDTH >> 1), state.capacity - WIDTH));
    this.first = first;
    this.length.textContent = `L.length = ${state.length}`;
    this.length.classList.toggle("stored", state.lengthStored);
    this.before.hidden = first === 0;
    this.after.hidden = first + WIDTH >= state.capacity;
    this.draw();
  }

  relabel() {
    this.row.setAttribute("aria-label", this.words().stepSlots);
    if (this.state) this.draw();
  }

  draw() {
    const words = this.words();
    this.cells.forEach((cell, k) => {
      const position = String(this.first + k + 1);
      if (cell.dataset.position !== position) {
        cell.dataset.position = position;
        cell.firstChild.textContent = position;
      }
      drawSlot(cell, this.state, this.first + k, words);
    });
  }
}
