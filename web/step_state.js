// The record as it was right after a step of the recording (recorder.js),
// kept by the stepper (stepper.js): the values and the length, the marks of
// the step's call, and what the step stored. It moves from step to step by
// doing or undoing the steps between, each of which knows the value its
// field had before, so that one step costs the same however long the
// recording is, and it says which slots a move changed, so that the views
// redraw only those.
import { markOf, movedFrom } from "./operations.js";

// A copy of the record is kept after every CHECKPOINT steps, so that a
// jump across the recording starts from the nearest copy, not from where
// the state stood: a jump does at most CHECKPOINT steps, however long the
// recording.
const CHECKPOINT = 64;

// The record right after step `at` (0: as the run began, every slot 0).
export class StepState {
  constructor(capacity) {
    this.capacity = capacity;
    this.at = 0;
    this.length = 0;
    this.values = new Int32Array(capacity);
    this.written = new Uint8Array(capacity);
    this.checkpoints = []; // [k]: {length, values, written} right after step (k + 1) * CHECKPOINT
    this.marks = new Map(); // slot -> the step that marks it, of the marked call
    this.markedCall = null; // the call whose stores are marked
    this.markedTo = -1; // the place in that call of its last store marked
    this.stored = -1; // the slot that the moment's store stored to
    this.from = -1; // the slot whose value it copied (a shift's)
    this.lengthStored = false; // whether the moment's store stored the length
    this.work = 0; // the steps done, undone or restored by the last move
  }

  // Moves to the moment right after step `target` of `steps`, within
  // `call` (the call that runs at that moment, or null), which is the
  // moment of that step itself where `atStore`; returns the slots whose
  // value, place (inside the list or not), mark or storing changed.
  moveTo(steps, target, call, atStore) {
    const changed = new Set();
    const lengthBefore = this.length;
    this.work = 0;
    if (Math.abs(target - this.at) > CHECKPOINT) this.restore(target, changed);
    while (this.at < target) this.apply(steps[this.at++], changed);
    while (this.at > target) this.undo(steps[--this.at], changed);
    const step = steps[this.at - 1] ?? null;
    const [low, high] = [lengthBefore, this.length].sort((a, b) => a - b);
    for (let i = low; i < high; ++i) changed.add(i);
    this.mark(call, step && step.call === call ? step.inCall : -1, changed);
    for (const slot of [this.stored, this.from]) if (slot >= 0) changed.add(slot);
    const stored = atStore ? step : null;
    this.stored = stored && stored.field === "data" ? stored.index : -1;
    this.from = stored ? movedFrom(stored) : -1;
    for (const slot of [this.stored, this.from]) if (slot >= 0) changed.add(slot);
    this.lengthStored = Boolean(stored && stored.field === "length");
    return changed;
  }

  // --- inside ---

  apply(step, changed) {
    this.work += 1;
    if (step.field === "length") {
      this.length = step.value;
    } else {
      this.values[step.index] = step.value;
      this.written[step.index] = 1;
      changed.add(step.index);
    }
    if (this.at % CHECKPOINT === 0 && !this.checkpoints[this.at / CHECKPOINT - 1]) {
      this.checkpoints[this.at / CHECKPOINT - 1] = {
        length: this.length,
        values: this.values.slice(),
        written: this.written.slice(),
      };
    }
  }

  undo(step, changed) {
    this.work += 1;
    if (step.field === "length") {
      this.length = step.previous;
    } else {
      this.values[step.index] = step.previous;
      this.written[step.index] = step.wasWritten ? 1 : 0;
      changed.add(step.index);
    }
  }

  // Starts from the copy nearest `target` from below, where there is one
  // nearer than the state stands; the start (every slot 0) is the copy
  // before the first.
  restore(target, changed) {
    let k = Math.min(Math.floor(target / CHECKPOINT), this.checkpoints.length);
    while (k > 0 && !this.checkpoints[k - 1]) --k;
    const at = k * CHECKPOINT;
    if (Math.abs(target - at) >= Math.abs(target - this.at)) return;
    const copy = this.checkpoints[k - 1];
    this.at = at;
    this.length = copy ? copy.length : 0;
    this.values.set(copy ? copy.values : new Int32Array(this.capacity));
    this.written.set(copy ? copy.written : new Uint8Array(this.capacity));
    for (let slot = 0; slot < this.capacity; ++slot) changed.add(slot);
    this.work += 1;
  }

  // The marks of `call`: its data stores up to its store number `to` (-1:
  // none yet).
  mark(call, to, changed) {
    if (call !== this.markedCall) {
      for (const slot of this.marks.keys()) changed.add(slot);
      this.marks.clear();
      this.markedCall = call;
      this.markedTo = -1;
    }
    if (!call) return;
    for (let k = this.markedTo + 1; k <= to; ++k) {
      const done = call.steps[k];
      if (done.field !== "data") continue;
      this.marks.set(done.index, done);
      changed.add(done.index);
    }
    for (let k = this.markedTo; k > to; --k) {
      const undone = call.steps[k];
      if (undone.field !== "data") continue;
      changed.add(undone.index);
      if (undone.sameSlotBefore) this.marks.set(undone.index, undone.sameSlotBefore);
      else this.marks.delete(undone.index);
    }
    this.markedTo = to;
  }

  // The mark of `slot`: "batch", "moved", "inserted", "written" or null.
  markAt(slot) {
    const step = this.marks.get(slot);
    return step ? markOf(step) : null;
  }
}
