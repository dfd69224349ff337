// The page's console: the program's output as text in a log that a screen
// reader speaks, and a real text input for the line being typed, which
// gives native editing, IME, paste, zoom and a phone's keyboard. It does
// console work only; the program reaches it through the port (port.js).
//
// The rules are a console's in line mode:
// - Enter sends the line with "\n"; the line is echoed after the prompt,
//   when the program starts reading it.
// - Every character passes as its GBK bytes, tabs and blanks included (a
//   pasted spreadsheet row "1\t2\t3" stays three numbers), but for the
//   full-width digits, signs and blanks of a Chinese input method, which
//   pass as the ASCII ones they are (the box says so).
// - Ctrl-D on an empty line ends the input: every read that reaches the end
//   gets nothing, as at a terminal's end of input, until the program stops
//   reading (the run ends, or one of the lab's calls); on a non-empty line
//   it sends the line without a line end. The "end input" button does both.
// - A paste with line breaks (LF, CR LF or CR) sends each line as Enter
//   would, in time linear in its size.
// - The pause waits for one key, or a tap on its button; keys typed before
//   it do not count.
// - Whether it takes input at all is the run's to say (run.js): not while
//   the lab waits for a call, nor once the run has ended or failed; it
//   takes the lab's PutSeqList's batch again.
//
// What the program has taken, in order (each line once, when it starts
// reading it; each end of input; the key at the pause), goes to
// `taken(entry)`: the session that a link replays.
//
// Each piece of output is stamped with where the recording stood when it
// came (`stamp()`: the call under way and the events recorded so far), so
// that practice can hold back from view what a call wrote after the
// moment it asks about (holdBack): the text stays the program's, hidden.
import { halfWidth } from "./operations.js";

// How long the program may read a paste before the page gets a turn: about
// a frame, so that the page draws and takes keys while a paste is read.
const YIELD_MS = 16;
// How often the console is drawn at the most while output streams in.
const DRAW_MS = 50;
// The output's finished lines are kept in groups of this many.
const LINES_IN_A_GROUP = 100;
const MODIFIERS = ["Shift", "Control", "Alt", "Meta", "Tab", "CapsLock"];

export class PageConsole {
  // elements: {transcript, input, endInput, pressKey}; encode: text -> GBK
  // bytes; taken({line} | {ended: true} | {key: true}): see above, where
  // `line` is the text with its line end, if it had one; takesInput():
  // whether the run takes input now; halfWidth(typed, sent): a line was
  // sent otherwise than typed (full-width digits); stamp(): {call, moment},
  // the number of the call under way (0 for none) and the events recorded
  // so far. A new console starts blank, its input box empty and in use.
  constructor(elements, encode, { taken, takesInput, halfWidth, stamp }) {
    this.elements = elements;
    this.encode = encode;
    this.taken = taken;
    this.takesInput = takesInput;
    this.halfWidth = halfWidth;
    this.stamp = stamp;
    this.decoder = new TextDecoder("gbk");
    // Input sent and not read yet, oldest first: a line (its GBK bytes
    // not read yet, its text and end, and whether it has been echoed), or
    // the input's end ({ended: true}, and whether a read has reached it).
    this.queue = [];
    this.reader = null; // {capacity, resolve} while the program waits for input
    this.keyWaiter = null; // resolves the pause's promise
    // Output not drawn yet, in order: {piece: the program's bytes, or an
    // echo, or {head}; its stamp}.
    this.pending = [];
    this.finishedLines = null; // the transcript's block of its finished lines
    this.tail = null; // and its last, unfinished line: a text in a box of its own
    this.tailBox = null;
    this.tailStamps = []; // [call, latest moment] of each call the tail holds output of
    this.blocksOf = new Map(); // call -> the finished lines that hold its output
    this.held = null; // {call, moment}: what holdBack holds back
    this.drawScheduled = false;
    this.lastDraw = 0;
    this.lastYield = performance.now();
    elements.transcript.replaceChildren();
    elements.input.value = "";
    elements.input.disabled = false;
    elements.pressKey.hidden = true;
    this.setReading(true);
  }

  // --- the program's side ---

  // Up to `capacity` bytes of the input's next line as soon as there are
  // any, or none where the input ends; `waiting()` is called when the
  // program has to wait for them. While a long paste is read, the page is
  // given a turn every frame or so, to draw and to take keys (Ctrl-D, say).
  read(capacity, waiting) {
    this.setReading(true); // the lab's PutSeqList reads on after a call
    if (this.queue.length === 0) {
      const bytes = new Promise((resolve) => (this.reader = { capacity, resolve }));
      waiting();
      return bytes;
    }
    const bytes = this.take(capacity);
    if (performance.now() - this.lastYield < YIELD_MS) return bytes;
    // The output of a long paste is drawn as it goes, not only once the
    // timer of its draw has had a turn.
    if (this.drawScheduled && performance.now() - this.lastDraw >= DRAW_MS) this.draw();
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
    this.queue = [];
    this.elements.input.value = "";
    this.elements.pressKey.hidden = false;
    this.elements.endInput.disabled = true;
    return new Promise((resolve) => (this.keyWaiter = resolve));
  }

  write(bytes) {
    this.show(bytes);
  }

  // The page's own line before the output of one of the lab's calls: the
  // call as C++, on a line of its own. It is drawn, not written: the
  // transcript's text stays the program's output, and an unfinished line
  // of it (a refusal's warning has no line end) ends where the head begins.
  head(label) {
    this.show({ head: label });
  }

  // Holds back from view the lines that call number `call` wrote after
  // `moment` (the events recorded then), lines already drawn and those to
  // come; null shows them all again.
  holdBack(held) {
    const before = this.held;
    this.held = held;
    this.draw();
    for (const call of new Set([before?.call, held?.call])) {
      for (const block of this.blocksOf.get(call) ?? []) block.hidden = this.heldBack(block.stamps);
    }
    if (this.tailBox) this.tailBox.hidden = this.heldBack(this.tailStamps);
  }

  // The program reads nothing more until it reads again: after the run,
  // and after each of the lab's calls. What was typed meanwhile goes.
  stopReading() {
    this.queue = [];
    this.setReading(false);
    this.draw();
  }

  // The program is gone (it could not load, or aborted): nothing can be
  // typed or pressed.
  disable() {
    this.elements.input.disabled = true;
    this.elements.endInput.disabled = true;
    this.elements.pressKey.hidden = true;
  }

  // --- the user's side ---

  // A key in the input box; returns true when the console took it.
  key(event) {
    if (!this.takesInput() || event.isComposing || event.keyCode === 229) return false;
    if (this.keyWaiter) {
      if (MODIFIERS.includes(event.key)) return false;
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
    if (!this.takesInput() || this.keyWaiter) return;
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
    if (!this.takesInput() || this.keyWaiter) return;
    if (this.elements.input.value !== "") this.sendLine(this.elements.input.value, "");
    this.end();
  }

  // A line as typed: with the line end that Enter sent, if it was sent so.
  type(text) {
    if (text.endsWith("\n")) this.sendLine(text.slice(0, -1), "\n");
    else this.sendLine(text, "");
  }

  // The end of the input, as Ctrl-D on an empty line.
  end() {
    this.send({ ended: true, reached: false });
  }

  continueAfterPause() {
    if (!this.keyWaiter) return;
    const waiter = this.keyWaiter;
    this.keyWaiter = null;
    this.elements.pressKey.hidden = true;
    this.taken({ key: true });
    waiter();
  }

  endOrSend() {
    if (this.elements.input.value === "") this.end();
    else this.sendLine(this.elements.input.value, ""); // as a terminal: no line end
  }

  // A line as sent: full-width digits and signs, which a Chinese input
  // method types, go as the ASCII ones they are, and the box says so.
  sendLine(typed, end) {
    if (end !== "" || typed !== "") this.elements.input.value = "";
    if (typed + end === "") return;
    const line = halfWidth(typed);
    if (line !== typed) this.halfWidth(typed, line);
    this.send({ bytes: this.encode(line + end), line, end, echoed: false });
  }

  // --- inside ---

  setReading(reading) {
    this.elements.endInput.disabled = !reading;
  }

  send(entry) {
    this.queue.push(entry);
    if (!this.reader) return;
    const { capacity, resolve } = this.reader;
    this.reader = null;
    resolve(this.take(capacity));
  }

  // The next bytes of the oldest line, at most `capacity`; none where the
  // input ends, which stays where it is for the reads after.
  take(capacity) {
    const entry = this.queue[0];
    if (entry.ended) {
      if (!entry.reached) this.taken({ ended: true });
      entry.reached = true;
      return new Uint8Array(0);
    }
    if (!entry.echoed) {
      entry.echoed = true;
      this.show(entry.line + entry.end);
      this.taken({ line: entry.line + entry.end });
    }
    const bytes = entry.bytes.subarray(0, capacity);
    entry.bytes = entry.bytes.subarray(bytes.length);
    if (entry.bytes.length === 0) this.queue.shift();
    return bytes;
  }

  // Output is drawn in batches, however many writes the program made
  // (the listing of a full list is a hundred), and decoded from GBK there.
  show(piece) {
    this.pending.push({ piece, stamp: this.stamp() });
    if (this.drawScheduled) return;
    this.drawScheduled = true;
    // Each draw lays the console out again, so a stream of output is drawn
    // every DRAW_MS at the most.
    const wait = Math.max(0, this.lastDraw + DRAW_MS - performance.now());
    setTimeout(() => this.draw(), wait);
  }

  // Each finished line of the output is a block of its own, in groups of
  // LINES_IN_A_GROUP, so that a new line lays out only itself and its
  // group, and a group out of view is not drawn at all, however long the
  // output grows; the last, unfinished line stays text after them, beside
  // the input box.
  draw() {
    this.drawScheduled = false;
    this.lastDraw = performance.now();
    if (this.pending.length === 0) return;
    const transcript = this.elements.transcript;
    if (!this.tailBox || this.tailBox.parentNode !== transcript) {
      this.finishedLines = document.createElement("div");
      this.tail = document.createTextNode("");
      this.tailBox = document.createElement("span");
      this.tailBox.append(this.tail);
      transcript.replaceChildren(this.finishedLines, this.tailBox);
    }
    // The pieces of one stamp are drawn together.
    let text = "";
    let stamp = null;
    for (const { piece, stamp: next } of this.pending) {
      if (piece.head !== undefined || !sameStamp(next, stamp)) {
        this.drawLines(text, stamp);
        text = "";
      }
      stamp = next;
      if (piece.head !== undefined) this.drawHead(piece.head);
      else text += typeof piece === "string" ? piece : this.decoder.decode(piece, { stream: true });
    }
    this.pending = [];
    this.drawLines(text, stamp);
  }

  drawLines(text, stamp) {
    if (text === "") return;
    if (stamp?.call) {
      const held = this.tailStamps.find(([call]) => call === stamp.call);
      if (held) held[1] = stamp.moment;
      else this.tailStamps.push([stamp.call, stamp.moment]);
    }
    const lines = (this.tail.data + text).split("\n");
    this.tail.data = lines.pop();
    for (const line of lines) this.drawBlock(line + "\n", this.tailStamps);
    if (lines.length > 0)
      this.tailStamps = this.tail.data && stamp?.call ? [[stamp.call, stamp.moment]] : [];
    this.tailBox.hidden = this.heldBack(this.tailStamps);
  }

  // A head line: what the tail holds ends as a block of its own, without a
  // line end that the program did not write.
  drawHead(label) {
    if (this.tail.data !== "") this.drawBlock(this.tail.data, this.tailStamps);
    this.tail.data = "";
    this.tailStamps = [];
    this.tailBox.hidden = false;
    const head = this.drawBlock("", []);
    head.className = "call-head";
    head.dataset.call = label;
  }

  // A finished line, with the stamps of the calls whose output it holds.
  drawBlock(text, stamps) {
    let group = this.finishedLines.lastElementChild;
    if (!group || group.childElementCount >= LINES_IN_A_GROUP) {
      group = document.createElement("div");
      group.className = "lines";
      this.finishedLines.append(group);
    }
    const block = document.createElement("div");
    block.textContent = text;
    block.stamps = stamps.map(([call, moment]) => [call, moment]);
    for (const [call] of block.stamps) {
      if (!this.blocksOf.has(call)) this.blocksOf.set(call, []);
      this.blocksOf.get(call).push(block);
    }
    block.hidden = this.heldBack(block.stamps);
    group.append(block);
    return block;
  }

  // Whether output of these stamps is held back.
  heldBack(stamps) {
    const held = this.held;
    return (
      Boolean(held) && stamps.some(([call, moment]) => call === held.call && moment > held.moment)
    );
  }
}

function sameStamp(a, b) {
  return a?.call === b?.call && a?.moment === b?.moment;
}
