// The page's console for one run of the program: the program's output as
// text in a log that a screen reader speaks, and a real text input for the
// line being typed, which gives native editing, IME, paste, zoom and a
// phone's keyboard.
//
// The rules are a console's in line mode:
// - Enter sends the line with "\n"; the line is echoed after the prompt.
// - Every character passes as its GBK bytes, tabs and blanks included (a
//   pasted spreadsheet row "1\t2\t3" stays three numbers).
// - Ctrl-D on an empty line ends the input; on a non-empty line it sends
//   the line without a line end. The "end input" button does both.
// - A paste with line breaks sends each line as Enter would, in time
//   linear in its size.
// - The pause waits for one key, or a tap on its button; keys typed before
//   it do not count.
//
// The program's side (called from its WebAssembly): read, waitForKey,
// write, showList, runEnded. The page's side: the `events` it is given.
"use strict";
(globalThis.SeqlistPage ??= {}).PageConsole = (() => {
  // How long the program may read a paste before the page gets a turn: about
  // a frame, so that the page draws and takes keys while a paste is read.
  const YIELD_MS = 16;
  // How often the console is drawn at the most while output streams in.
  const DRAW_MS = 50;

  return class PageConsole {
    // elements: {transcript, input, endInput, pressKey}; encode: text -> GBK
    // bytes; events: {waiting(kind), wrote(text), list(list),
    // ended(status), store(address), enter(name, args), leave(result),
    // settle()}, where kind is "line" or "key".
    constructor(elements, encode, events) {
      this.elements = elements;
      this.encode = encode;
      this.events = events;
      this.decoder = new TextDecoder("gbk");
      // Input sent and not read yet, a line each, oldest first: its GBK bytes
      // not read yet, and its text, echoed when the program starts reading it,
      // so that an answer stands after the question that reads it.
      this.lines = [];
      this.inputEnded = false;
      this.reader = null; // {capacity, resolve} while the program waits for input
      this.keyWaiter = null; // resolves the pause's promise
      this.pendingText = ""; // output not drawn yet
      this.drawScheduled = false;
      this.lastDraw = 0;
      this.lastYield = performance.now();
      this.finished = false;
    }

    // --- the program's side ---

    // Up to `capacity` bytes of the input's next line, as soon as there are
    // any; an empty array once the input has ended. While a long paste is
    // read, the page is given a turn every frame or so, to draw and to take
    // keys (Ctrl-D, say).
    read(capacity) {
      if (this.lines.length === 0 && !this.inputEnded) {
        this.events.waiting("line");
        return new Promise((resolve) => (this.reader = { capacity, resolve }));
      }
      const bytes = this.take(capacity);
      if (performance.now() - this.lastYield < YIELD_MS) return bytes;
      // A message, not a timer: the browser holds back nested timers by 4 ms.
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          this.lastYield = performance.now();
          resolve(bytes);
        };
        channel.port2.postMessage(null);
      });
    }

    waitForKey() {
      // Keys typed before the pause do not count.
      this.lines = [];
      this.elements.input.value = "";
      this.elements.pressKey.hidden = false;
      this.elements.endInput.disabled = true;
      this.events.waiting("key");
      return new Promise((resolve) => (this.keyWaiter = resolve));
    }

    // What the program reports of its list (src/list_record_web.cpp).
    recordStore(address) {
      this.events.store(address);
    }

    recordBlock(guard) {
      this.events.block(guard);
    }

    enterCall(name, args) {
      this.events.enter(name, args);
    }

    leaveCall(result) {
      this.events.leave(result);
    }

    write(bytes) {
      this.events.settle();
      const text = this.decoder.decode(bytes, { stream: true });
      this.show(text);
      this.events.wrote(text);
    }

    showList(list) {
      this.events.list(list);
    }

    runEnded(status) {
      this.finished = true;
      this.draw();
      this.elements.endInput.disabled = true;
      this.events.ended(status);
    }

    // --- the user's side ---

    // A key in the input box; returns true when the console took it.
    key(event) {
      if (this.finished || event.isComposing || event.keyCode === 229) return false;
      if (this.keyWaiter) {
        if (["Shift", "Control", "Alt", "Meta", "Tab", "CapsLock"].includes(event.key))
          return false;
        this.continueAfterPause();
        return true;
      }
      if (event.key === "Enter") {
        this.sendLine(this.elements.input.value, "\n");
        return true;
      }
      if (event.ctrlKey && !event.altKey && (event.key === "d" || event.key === "D")) {
        this.endOrSend();
        return true;
      }
      return false;
    }

    // A paste into the input box: each line break sends a line, the first
    // with what stood before the caret; what follows the last break stays in
    // the box, before what stood after the caret.
    paste(text) {
      if (this.finished || this.keyWaiter) return;
      const input = this.elements.input;
      const at = input.selectionStart ?? input.value.length;
      const before = input.value.slice(0, at);
      const after = input.value.slice(input.selectionEnd ?? input.value.length);
      const lines = text.split(/\r\n|\r|\n/);
      const last = lines.pop();
      if (lines.length > 0) lines[0] = before + lines[0];
      for (const line of lines) this.sendLine(line, "\n"); // each empties the box
      const kept = lines.length > 0 ? last : before + last;
      input.value = kept + after;
      input.setSelectionRange(kept.length, kept.length);
    }

    // The "end input" button.
    endInput() {
      if (this.finished || this.keyWaiter) return;
      if (this.elements.input.value !== "") this.sendLine(this.elements.input.value, "");
      this.inputEnded = true;
      this.wake();
    }

    continueAfterPause() {
      if (!this.keyWaiter) return;
      const waiter = this.keyWaiter;
      this.keyWaiter = null;
      this.elements.pressKey.hidden = true;
      waiter();
    }

    endOrSend() {
      if (this.elements.input.value === "") {
        this.inputEnded = true;
        this.wake();
      } else {
        this.sendLine(this.elements.input.value, ""); // as a terminal: no line end
      }
    }

    sendLine(line, end) {
      if (end !== "" || line !== "") this.elements.input.value = "";
      const text = line + end;
      if (text !== "") this.lines.push({ bytes: this.encode(text), text, echoed: false });
      this.wake();
    }

    // --- inside ---

    wake() {
      if (!this.reader) return;
      const { capacity, resolve } = this.reader;
      this.reader = null;
      resolve(this.take(capacity));
    }

    // The next bytes of the oldest line, at most `capacity`.
    take(capacity) {
      const line = this.lines[0];
      if (line === undefined) return new Uint8Array(0);
      if (!line.echoed) {
        line.echoed = true;
        this.show(line.text);
      }
      const bytes = line.bytes.subarray(0, capacity);
      line.bytes = line.bytes.subarray(bytes.length);
      if (line.bytes.length === 0) this.lines.shift();
      return bytes;
    }

    // Output is drawn in batches, however many writes the program made.
    show(text) {
      this.pendingText += text;
      if (this.drawScheduled) return;
      this.drawScheduled = true;
      // Each draw lays the console out again, so a stream of output is drawn
      // every DRAW_MS at the most.
      const wait = Math.max(0, this.lastDraw + DRAW_MS - performance.now());
      setTimeout(() => this.draw(), wait);
    }

    draw() {
      this.drawScheduled = false;
      this.lastDraw = performance.now();
      if (this.pendingText === "") return;
      this.elements.transcript.append(this.pendingText);
      this.pendingText = "";
      this.elements.input.scrollIntoView({ block: "nearest" });
    }
  };
})();
