// The one object the program talks to, Module.port: everything the
// program's WebAssembly calls on the page comes in here, each under one
// name, and goes on to the one part of the page it is for.
//
// - The console (console.js): read, write, waitForKey.
// - The recorder (recorder.js): block and store, from the compiler's
//   callbacks (list_record.js); enter and leave, from the wrappers of the
//   list's operations (src/list_record_web.cpp).
// - operation, each of the list's operations that the lab offers, and list,
//   the run's record (src/main_web.cpp), for the recorder and the view.
// - ended, the demonstration's end, and nextCall, the lab's wait for the
//   student's next call (src/lab_web.cpp), for the page.
//
// Every call but the compiler's callbacks means that the program has gone
// on, so the recorder first takes the value of the store before it.
// What the page needs to know of the program's waits (for a line, a key or
// a call) it is told through `host`.
"use strict";
(globalThis.SeqlistPage ??= {}).ProgramPort = class ProgramPort {
  // console: the PageConsole; recorder: the Recorder; view: the ListView;
  // host: {listed(record), waiting(kind), ended(status)}, where kind is
  // "line", "key" or "call".
  constructor(console, recorder, view, host) {
    this.console = console;
    this.recorder = recorder;
    this.view = view;
    this.host = host;
    this.operations = [];
    this.caller = null; // resolves the program's wait for the next call
    this.closed = false;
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
    this.view.attach(record);
    this.host.listed(record);
  }

  block(guard) {
    this.recorder.block(guard);
  }

  store(address) {
    this.recorder.store(address);
  }

  enter(operation, args) {
    this.recorder.settle();
    this.recorder.enter(this.operations[operation], args);
  }

  leave(result) {
    this.recorder.settle();
    this.recorder.leave(result);
  }

  read(capacity) {
    this.recorder.settle();
    return this.console.read(capacity, () => this.host.waiting("line"));
  }

  write(bytes) {
    this.recorder.settle();
    this.console.write(bytes);
  }

  waitForKey() {
    this.recorder.settle();
    const pressed = this.console.waitForKey();
    this.host.waiting("key");
    return pressed;
  }

  ended(status) {
    this.recorder.settle();
    this.host.ended(status);
  }

  // The lab's wait: resolves with {operation, args} once the page calls,
  // or with null once the page has closed the port.
  nextCall() {
    this.recorder.settle();
    if (this.closed) return Promise.resolve(null);
    const called = new Promise((resolve) => (this.caller = resolve));
    this.host.waiting("call");
    return called;
  }

  // --- the page's side ---

  // Whether the program waits for a call.
  get callable() {
    return this.caller !== null;
  }

  // Hands the program the call of `name` with `args` (checked already).
  call(name, args) {
    const operation = this.operations.findIndex((o) => o.name === name);
    const caller = this.caller;
    if (!caller || operation < 0) return false;
    this.caller = null;
    caller({ operation, args: [...args, 0, 0].slice(0, 2) });
    return true;
  }

  // Another run begins: the program's lab ends, and it returns from main.
  close() {
    this.closed = true;
    const caller = this.caller;
    this.caller = null;
    caller?.(null);
  }
};
