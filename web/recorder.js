// The recording of a run: what the program itself reports, through the
// port, of what it does to its list (src/list_record_web.cpp,
// web/list_record.js): each call of an operation with its arguments and
// result, each basic block of the operations that runs, and each 4-byte
// store they make. The build's table (program_source.js) gives the source
// line of each store of each block, in order, so the recorder knows the
// line of every store from the block it is in and its place there.
//
// It keeps the stores into the run's one record, data[i] and length, each
// as a step: its value (read from memory right after the store, at the
// next thing the program does), the value the field had before, its line
// and its call; and every call, with its steps. Nothing is inferred.
import { callLabel } from "./operations.js";

export class Recorder {
  // table: the line table; events: {step(step), callEnded(call)}.
  constructor(table, events) {
    this.table = table;
    this.events = events;
    this.steps = [];
    this.calls = [];
    this.pending = null; // the store whose value is not in memory yet
    this.call = null; // the call under way
    this.lab = false; // whether the calls come from the lab, the demonstration having ended
    this.record = null;
    this.latest = null; // the record after the last step: {length, values, written}
  }

  attach(record) {
    this.record = record;
    this.latest = {
      length: 0,
      values: new Int32Array(record.capacity),
      written: new Uint8Array(record.capacity),
    };
  }

  // A basic block of the current operation begins: `guard` is its guard's
  // address, and the operation's first block has the first of its guards.
  block(guard) {
    this.settle();
    const call = this.call;
    if (!call) return;
    call.firstGuard ??= guard;
    call.block = (guard - call.firstGuard) / 4;
    call.storeInBlock = 0;
  }

  // Before a 4-byte store to `address`.
  store(address) {
    this.settle();
    const record = this.record;
    const call = this.call;
    let line = 0;
    if (call && call.block >= 0) {
      line = this.table.stores[call.name]?.[call.block]?.[call.storeInBlock] ?? 0;
      call.storeInBlock += 1;
    }
    if (!record) return;
    const offset = address - record.dataAddress;
    if (address === record.lengthAddress) {
      this.pending = { field: "length", index: -1, address, line, call };
    } else if (offset >= 0 && offset < 4 * record.capacity && offset % 4 === 0) {
      this.pending = { field: "data", index: offset / 4, address, line, call };
    }
    // Any other store is to a copy of the record, or to the operation's own locals.
  }

  // The program has gone on: the last store is in memory now.
  settle() {
    const step = this.pending;
    if (!step) return;
    this.pending = null;
    const latest = this.latest;
    step.value = this.record.peek(step.address);
    step.number = this.steps.length + 1;
    if (step.field === "length") {
      step.previous = latest.length;
      latest.length = step.value;
      if (step.call) step.call.lengthStep ??= step;
    } else {
      step.previous = latest.values[step.index];
      step.wasWritten = latest.written[step.index] === 1;
      latest.values[step.index] = step.value;
      latest.written[step.index] = 1;
    }
    this.steps.push(step);
    const call = step.call;
    if (call) {
      step.inCall = call.steps.length;
      if (step.field === "data") {
        // The call's last store to the same slot, for a stepper going back.
        step.sameSlotBefore = call.lastToSlot.get(step.index) ?? null;
        call.lastToSlot.set(step.index, step);
      }
      if (step.field === "data") call.dataSteps += 1;
      call.steps.push(step);
    }
    this.events.step(step);
  }

  // `operation`: {name, parameters} as the program named them.
  enter(operation, args) {
    this.call = {
      number: this.calls.length + 1,
      name: operation.name,
      parameters: operation.parameters,
      args,
      label: callLabel(operation.name, args),
      steps: [],
      dataSteps: 0,
      lastToSlot: new Map(),
      lengthStep: null,
      block: -1,
      storeInBlock: 0,
      firstGuard: null,
      lengthBefore: this.latest ? this.latest.length : 0,
      fromLab: this.lab,
    };
    this.calls.push(this.call);
  }

  // `result`: undefined for an operation that returns nothing. Returns
  // the call that ended.
  leave(result) {
    const call = this.call;
    this.call = null;
    if (!call) return null;
    call.result = result;
    call.ended = true;
    this.events.callEnded(call);
    return call;
  }

  // The demonstration has ended: the calls from here on are the lab's.
  demonstrationEnded() {
    this.lab = true;
  }
}
