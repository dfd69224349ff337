// The view of the run's one ArrayList, at the step the stepper shows
// (stepper.js): its slots in a grid, ten to a row, with `length`; a strip of
// its elements beside the console; and a sentence on the step's call.
//
// A slot below `length` shows its element; a slot at or above it that was
// written shows its value as written but outside the list (during a batch,
// and during the shift before `length` grows); the rest are empty. The
// slots the step's call has stored to so far are marked (a batch, the moved
// elements, the inserted one), and the slot or the length that the step
// stored to is outlined. Only the slots that a step changed are drawn
// again. Every value is whole in its slot, however wide.
import { element } from "./element.js";
import { factsOf } from "./operations.js";
import { drawSlot } from "./slot.js";

// The most slots drawn in one frame: a frame's layout and painting stay
// short however many slots a step changed (all of them, at the end of a
// long shift).
const SLOTS_PER_FRAME = 10;
// How long a shifted value takes to move to its next slot: within Play's
// pace (stepper.js).
const MOVE_MS = 120;

export class ListView {
  // container: the view's section; strip: the element beside the console;
  // words(): the current language's view words.
  constructor(container, strip, words) {
    this.container = container;
    this.strip = strip;
    this.words = words;
    this.record = null; // what the program handed over: capacity, batchLimit
    this.undrawn = new Set();
    this.frame = 0; // the frame that draws more of the undrawn slots
    this.moveFrame = 0; // the frame that shows a shifted value moving
    this.reduced = matchMedia("(prefers-reduced-motion: reduce)");
    this.state = null; // the StepState last shown
    this.step = null;
    this.held = null; // the call practised, whose sentence waits
    this.heading = element("h2");
    this.lengthLine = element("p", "length");
    // Not an <output>: a live region of its own would say a bare number at
    // every step.
    this.lengthField = element("span", "length-value");
    this.lengthField.id = "list-length";
    this.lengthLine.append(element("code", "", "L.length"), " = ", this.lengthField);
    this.grid = element("div", "slots");
    this.grid.setAttribute("role", "list");
    this.legend = element("p", "legend");
    this.sentence = element("p", "step");
    this.sentence.id = "list-step";
    this.why = element("p", "why");
    container.replaceChildren(
      this.heading,
      this.lengthLine,
      this.grid,
      this.legend,
      this.sentence,
      this.why,
    );
    this.stripLabel = element("span", "strip-label");
    this.stripLength = element("code", "strip-length");
    this.stripValues = element("span", "strip-values");
    strip.replaceChildren(this.stripLabel, this.stripLength, " ", this.stripValues);
    this.relabel();
  }

  // A new run: the program has handed over its list.
  begin(run) {
    const record = run.record;
    this.record = record;
    this.undrawn = new Set(); // the slots that changed and are not drawn yet
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    delete this.container.dataset.drawing;
    this.state = null; // until the first step: every slot is empty
    this.step = null;
    this.sentenceCall = null;
    this.sentenceLengthDone = false;
    const slots = [];
    const elements = [];
    for (let position = 1; position <= record.capacity; ++position) {
      const slot = element("div", "slot");
      slot.dataset.position = String(position);
      slot.setAttribute("role", "listitem");
      slot.append(element("span", "position", String(position)), element("span", "value"));
      // The batch limit's slot and the capacity's keep their mark.
      if (position === record.batchLimit) slot.dataset.kind = "limit";
      if (position === record.capacity) slot.dataset.kind = "capacity";
      slot.className = ["slot", slot.dataset.kind].filter(Boolean).join(" ");
      slots.push(slot);
      const shown = element("span", "strip-element");
      shown.hidden = true;
      elements.push(shown);
    }
    this.slots = slots;
    this.elements = elements;
    this.grid.replaceChildren(...slots);
    this.stripValues.replaceChildren("[ ", ...elements, "]");
    this.relabel();
  }

  // The record at the stepper's step (a StepState); `changed`: the slots
  // to draw again.
  // `moment`: {event, single}, the event the stepper shows (a line or a
  // store), and whether it came one step forward from the one before.
  showStep(state, step, changed, moment) {
    if (!this.record) return;
    this.state = state;
    this.step = step;
    for (const slot of changed) this.undrawn.add(slot);
    this.drawSome();
    const length = String(state.length);
    if (length !== this.lengthField.textContent) {
      this.container.dataset.length = length;
      this.lengthField.textContent = length;
      this.stripLength.textContent = `L.length = ${length}`;
    }
    this.lengthLine.classList.toggle("stored", state.lengthStored);
    // The sentence is the call's that runs (between the driver's calls, the
    // last one's), and changes once the call has stored the length.
    const call = moment.event?.call ?? (step ? step.call : null);
    const lengthDone = Boolean(call && call.lengthStep && state.at >= call.lengthStep.number);
    if (call !== this.sentenceCall || lengthDone !== this.sentenceLengthDone) {
      this.sentenceCall = call;
      this.sentenceLengthDone = lengthDone;
      this.saySentence();
    }
    if (moment.single && state.from >= 0) this.showMove(state.from, state.stored);
  }

  // A shift's store, stepped to: its value moves from its slot to the next
  // one, unless the reader asks for less motion (then the two slots'
  // marks, "from" and "stored", say it).
  // Measured at the next frame, whose layout that reads then, not in the
  // step itself.
  showMove(from, to) {
    if (this.reduced.matches) return;
    this.drawSlot(from);
    this.drawSlot(to);
    this.undrawn.delete(from);
    this.undrawn.delete(to);
    cancelAnimationFrame(this.moveFrame);
    this.moveFrame = requestAnimationFrame(() => this.move(from, to));
  }

  move(from, to) {
    const source = this.slots[from].getBoundingClientRect();
    const target = this.slots[to].getBoundingClientRect();
    const grid = this.grid.getBoundingClientRect();
    const ghost = element("span", "ghost", this.slots[to].lastChild.textContent);
    ghost.setAttribute("aria-hidden", "true");
    ghost.style.left = `${target.left - grid.left}px`;
    ghost.style.top = `${target.top - grid.top}px`;
    ghost.style.width = `${target.width}px`;
    ghost.style.height = `${target.height}px`;
    this.grid.append(ghost);
    const dx = source.left - target.left;
    const dy = source.top - target.top;
    ghost
      .animate([{ transform: `translate(${dx}px, ${dy}px)` }, { transform: "none" }], {
        duration: MOVE_MS,
        easing: "ease-out",
      })
      .finished.then(
        () => ghost.remove(),
        () => ghost.remove(),
      );
  }

  // While a call is practised, the sentence on what it does is held back:
  // it tells what the student is asked.
  practised(run) {
    this.held = run.practised?.asking ? run.practised.call : null;
    this.saySentence();
  }

  // The words again, in the language now chosen.
  relabel() {
    const words = this.words();
    this.heading.replaceChildren(words.heading, " ", element("span", "sub", "ArrayList L"));
    this.container.setAttribute("aria-label", words.heading);
    this.strip.setAttribute("aria-label", words.strip);
    this.stripLabel.textContent = words.stripLabel;
    if (!this.record) return;
    const { capacity, batchLimit } = this.record;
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
    for (let index = 0; index < capacity; ++index) {
      if (this.state) {
        this.drawSlot(index);
      } else {
        this.slots[index].setAttribute(
          "aria-label",
          `${words.position(index + 1)}: ${words.empty}`,
        );
      }
    }
    if (this.state) this.saySentence();
  }

  // --- inside ---

  // Draws the slots that a step changed, SLOTS_PER_FRAME of them in a
  // frame, so that no frame has all of a long shift's to lay out and
  // paint; the container says it is drawing meanwhile.
  drawSome() {
    let left = SLOTS_PER_FRAME;
    for (const slot of this.undrawn) {
      if (left-- === 0) break;
      this.undrawn.delete(slot);
      this.drawSlot(slot);
    }
    if (this.undrawn.size === 0) {
      delete this.container.dataset.drawing;
    } else {
      this.container.dataset.drawing = "true";
      if (!this.frame) {
        this.frame = requestAnimationFrame(() => {
          this.frame = 0;
          this.drawSome();
        });
      }
    }
  }

  drawSlot(index) {
    const [text, inside] = drawSlot(this.slots[index], this.state, index, this.words());
    const shown = this.elements[index];
    shown.hidden = !inside;
    if (inside && shown.textContent !== `${text} `) shown.textContent = `${text} `;
  }

  // What the step's call does: the length's change only once the call
  // has stored it.
  saySentence() {
    const call = this.sentenceCall;
    this.sentence.textContent =
      call && call !== this.held
        ? this.words().callSentence(
            factsOf(call, {
              lengthDone: this.sentenceLengthDone,
              batchLimit: this.record.batchLimit,
            }),
          )
        : "";
  }
}
