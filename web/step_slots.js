// The slots that the stepper's step concerns, in one short row that stays
// with the stepper's controls (stepper.js), so that the record as it was at
// the step is in view wherever the student moves it, on a phone too:
// `length`, and a few slots around the one stored to (or around `length`,
// when the step stored that), with their positions, their values and the
// marks of the grid. It draws its few slots afresh at every step.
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

  showStep(state) {
    this.state = state;
    const center =
      state.stored >= 0 ? state.stored : Math.max(0, Math.min(state.length, state.capacity) - 1);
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
