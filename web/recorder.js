// The recording of a run: what the program itself reports, through the
// port, of what it does to its list (src/list_record_web.cpp,
// web/list_record.js, src/line_probe_web.cpp): each call of an operation
// with its arguments and result, each basic block of the operations that
// runs, each 4-byte store they make, and each line about to run, with the
// ints in scope. The build's table (program_source.js) gives the source
// line of each store of each block, in order, so the recorder knows the
// line of every store from the block it is in and its place there; and
// each line probe's line and the names of its ints.
//
// It keeps two streams, one within the other. `steps`: the stores into the
// run's one record, data[i] and length, each with its value (read from
// memory right after the store, at the next thing the program does), the
// value the field had before, its line and its call. `events`: every line
// about to run and every store, in the order they happened; a line event
// knows how many stores came before it. And every call, with its steps and
// who called it. Nothing is inferred.
import { callLabel } from "./operations.js";

export class Recorder {
  // table: the program's table; heard: {recorded(), callEnded(call)}: an
  // event was recorded, a call has ended.
  constructor(table, heard) {
    this.table = table;
    this.heard = heard;
    this.steps = [];
    this.events = [];
    this.calls = [];
    this.pending = null; // the store whose value is not in memory yet
    this.call = null; // the call under way
    this.caller = null; // the driver's latest line; null in the lab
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
    const at = { address, line, call, lineEvent: call ? call.lastLine : null };
    if (address === record.lengthAddress) {
      this.pending = { kind: "store", field: "length", index: -1, ...at };
    } else if (offset >= 0 && offset < 4 * record.capacity && offset % 4 === 0) {
      this.pending = { kind: "store", field: "data", index: offset / 4, ...at };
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
        call.dataSteps += 1;
      }
      call.steps.push(step);
    }
    this.push(step);
  }

  // Line `probe` of the table's probes is about to run, with `values`, the
  // ints in scope (the probe names them): in the call under way, or in the
  // driver between calls.
  line(probe, values) {
    const call = this.call;
    const before = call ? call.lastLine : this.caller;
    const event = {
      kind: "line",
      probe: this.table.probes[probe],
      values,
      call,
      before, // the same frame's line before, whose values these follow
      stores: this.steps.length,
    };
    event.line = event.probe.line;
    if (call) call.lastLine = event;
    else this.caller = event;
    this.push(event);
  }

  // `operation`: {name, parameters, fault} as the program named them; a
  // faulty version's call is written under its operation's name.
  enter(operation, args) {
    this.call = {
      number: this.calls.length + 1,
      name: operation.name,
      parameters: operation.parameters,
      args,
      fault: operation.fault ?? null,
      label: callLabel(operation.fault?.of ?? operation.name, args),
      steps: [],
      events: [], // its lines and its stores, in order
      dataSteps: 0,
      lastToSlot: new Map(),
      lengthStep: null,
      lastLine: null,
      block: -1,
      storeInBlock: 0,
      firstGuard: null,
      lengthBefore: this.latest ? this.latest.length : 0,
      caller: this.caller, // the driver's line that calls it; null in the lab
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
    this.heard.callEnded(call);
    return call;
  }

  // Where the recording stands: {call, moment}, the number of the call
  // under way (0 for none) and the events recorded so far.
  stamp() {
    return { call: this.call?.number ?? 0, moment: this.events.length };
  }

  // The demonstration has ended: the calls from here on are the lab's.
  demonstrationEnded() {
    this.lab = true;
    this.caller = null;
  }

  // --- inside ---

  push(event) {
    event.event = this.events.length + 1;
    this.events.push(event);
    event.call?.events.push(event);
    this.heard.recorded();
  }
}
