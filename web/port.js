// The one object the program talks to, Module.port: everything the
// program's WebAssembly calls on the page comes in here, each under one
// name, and goes on to the one part of the run it is for.
//
// - The console (console.js): read, write, waitForKey.
// - The recorder (recorder.js): block and store, from the compiler's
//   callbacks (list_record.js); line, from the probes of the lines
//   (src/line_probe_web.cpp); enter and leave, from the wrappers of the
//   list's operations (src/list_record_web.cpp).
// - operation, each of the list's operations that the lab offers, and list,
//   the run's record (src/main_web.cpp), for the recorder and the run.
// - ended, the demonstration's end, and nextCall, the lab's wait for the
//   student's next call (src/lab_web.cpp), for the run (run.js).
//
// A store's value is in memory once the program has gone on from it: each
// call here that follows a store means that it has, so the recorder first
// takes the value of the store before it (settle; block and store settle
// in the recorder itself). Only `operation` comes before any store.
// What the page needs to know of the program's waits (for a line, a key or
// a call) the run is told.
export class ProgramPort {
  // console: the PageConsole; recorder: the Recorder; run: the Run, which
  // hears listed(record), waiting(kind) with kind "line", "key" or "call",
  // ended(status), and whether the lab may wait for another call.
  constructor(console, recorder, run) {
    this.console = console;
    this.recorder = recorder;
    this.run = run;
    this.operations = [];
    this.caller = null; // resolves the program's wait for the next call
    this.underWay = null; // resolves the lab's call under way, once it has ended
  }

  // --- the program's side ---

  // `parameters`: the names of its int parameters after L, blank-separated.
  operation(name, parameters) {
    this.operations.push({ name, parameters: parameters === "" ? [] : parameters.split(" ") });
  }

  list(record) {
    this.recorder.settle();
    record.operations = this.operations;
    this.recorder.attach(record);
    this.run.listed(record);
  }

  block(guard) {
    this.recorder.block(guard);
  }

  store(address) {
    this.recorder.store(address);
  }

  // A line about to run (src/line_probe_web.cpp): its probe's number and
  // the values of the ints in scope.
  line(probe, values) {
    this.recorder.settle();
    this.recorder.line(probe, values);
  }

  enter(operation, args) {
    this.recorder.settle();
    this.recorder.enter(this.operations[operation], args);
  }

  // A lab's call is one call of an operation: its end is the call's.
  leave(result) {
    this.recorder.settle();
    const call = this.recorder.leave(result);
    const underWay = this.underWay;
    this.underWay = null;
    underWay?.(call);
  }

  read(capacity) {
    this.recorder.settle();
    return this.console.read(capacity, () => this.run.waiting("line"));
  }

  write(bytes) {
    this.recorder.settle();
    this.console.write(bytes);
  }

  waitForKey() {
    this.recorder.settle();
    const pressed = this.console.waitForKey();
    this.run.waiting("key");
    return pressed;
  }

  ended(status) {
    this.recorder.settle();
    this.recorder.demonstrationEnded();
    this.run.ended(status);
  }

  // The lab's wait: resolves with {operation, args} once the page calls,
  // or with null once the run is over (another has begun).
  nextCall() {
    this.recorder.settle();
    if (!this.run.labGoesOn) return Promise.resolve(null);
    const called = new Promise((resolve) => (this.caller = resolve));
    this.run.waiting("call");
    return called;
  }

  // --- the page's side ---

  // Whether the program waits for a call.
  get callable() {
    return this.caller !== null;
  }

  // Whether a call handed over has not ended yet.
  get calling() {
    return this.underWay !== null;
  }

  // Hands the program the call of `name` with `args` (checked already);
  // returns a promise of the call once it has ended (as the recorder keeps
  // it), or null where the program waits for no call.
  call(name, args) {
    const operation = this.operations.findIndex((o) => o.name === name);
    const caller = this.caller;
    if (!caller || operation < 0) return null;
    this.caller = null;
    const finished = new Promise((resolve) => (this.underWay = resolve));
    caller({ operation, args: [...args, 0, 0].slice(0, 2) });
    return finished;
  }

  // The run is over: the program's lab ends, and it returns from main; a
  // call under way never ends.
  close() {
    const caller = this.caller;
    this.caller = null;
    caller?.(null);
    const underWay = this.underWay;
    this.underWay = null;
    underWay?.(null);
  }
}
