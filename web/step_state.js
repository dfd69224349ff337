// The record as it was right after a step of the recording (recorder.js),
// kept by the stepper (stepper.js): the values and the length, the marks of
// the step's call, and what the step stored. It moves from step to step by
// doing or undoing the steps between, each of which knows the value its
// field had before, so that one step costs the same however long the
// recording is, and it says which slots a move changed, so that the views
// redraw only those.
import { markOf } from "./operations.js";

// The record right after step `at` (0: as the run began, every slot 0).
export class StepState {
  constructor(capacity) {
    this.capacity = capacity;
    this.at = 0;
    this.length = 0;
    this.values = new Int32Array(capacity);
    this.written = new Uint8Array(capacity);
    this.marks = new Map(); // slot -> the step that marks it, of the step's call
    this.stored = -1; // the slot that the step stored to
    this.lengthStored = false; // whether the step stored the length
  }

  // Moves to step `target` of `steps`; returns the slots whose value,
  // place (inside the list or not), mark or storing changed.
  moveTo(steps, target) {
    const changed = new Set();
    const lengthBefore = this.length;
    const stepBefore = steps[this.at - 1] ?? null;
    while (this.at < target) this.apply(steps[this.at++], changed);
    while (this.at > target) this.undo(steps[--this.at], changed);
    const step = steps[this.at - 1] ?? null;
    const [low, high] = [lengthBefore, this.length].sort((a, b) => a - b);
    for (let i = low; i < high; ++i) changed.add(i);
    this.mark(stepBefore, step, changed);
    if (this.stored >= 0) changed.add(this.stored);
    this.stored = step && step.field === "data" ? step.index : -1;
    if (this.stored >= 0) changed.add(this.stored);
    this.lengthStored = Boolean(step && step.field === "length");
    return changed;
  }

  apply(step, changed) {
    if (step.field === "length") {
      this.length = step.value;
    } else {
      this.values[step.index] = step.value;
      this.written[step.index] = 1;
      changed.add(step.index);
    }
  }

  undo(step, changed) {
    if (step.field === "length") {
      this.length = step.previous;
    } else {
      this.values[step.index] = step.previous;
      this.written[step.index] = step.wasWritten ? 1 : 0;
      changed.add(step.index);
    }
  }

  // The marks of the call of `step`: its data steps up to `step`.
  mark(before, step, changed) {
    const call = step ? step.call : null;
    const callBefore = before ? before.call : null;
    if (call !== callBefore) {
      for (const slot of this.marks.keys()) changed.add(slot);
      this.marks.clear();
      if (call) this.addMarks(call, 0, step.inCall, changed);
    } else if (call && step.inCall > before.inCall) {
      this.addMarks(call, before.inCall + 1, step.inCall, changed);
    } else if (call) {
      for (let k = before.inCall; k > step.inCall; --k) {
        const undone = call.steps[k];
        if (undone.field !== "data") continue;
        changed.add(undone.index);
        if (undone.sameSlotBefore) this.marks.set(undone.index, undone.sameSlotBefore);
        else this.marks.delete(undone.index);
      }
    }
  }

  addMarks(call, from, to, changed) {
    for (let k = from; k <= to; ++k) {
      const done = call.steps[k];
      if (done.field !== "data") continue;
      this.marks.set(done.index, done);
      changed.add(done.index);
    }
  }

  // The mark of `slot`: "batch", "moved", "inserted", "written" or null.
  markAt(slot) {
    const step = this.marks.get(slot);
    return step ? markOf(step) : null;
  }
}
