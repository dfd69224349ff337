// The seqlist page: the program (seqlist.js, WebAssembly) on a terminal
// (xterm.js), as on a console in line mode.
//
// The program's bytes are GBK, as on a Chinese Windows console; the page
// decodes them with the browser's GBK decoder, so a wrong byte shows as a
// wrong character. What the user types is encoded to GBK before the program
// reads it. The page edits a line as a console does: typed characters echo,
// Backspace erases one character, Enter sends the line with "\n", Ctrl-D on
// an empty line ends the input. The pause waits for one key press; keys
// typed before it do not count. When a run ends, the page offers another
// (the button, or Enter), which starts from a new program instance and so
// from an empty list.
import { ListView } from "./list_view.js";
import { Terminal } from "./xterm.js";

const ENTER = "\r";
const BACKSPACES = ["\x7f", "\b"];
const END_OF_INPUT = "\x04"; // Ctrl-D
const ERASE_LINE = "\x15"; // Ctrl-U
const NEWLINE = 0x0a;
const UNKNOWN = [0x3f]; // "?" for a character GBK lacks

// GBK has no TextEncoder; the reverse of the decoder's double-byte table is
// built on the first character that needs it, not at load: most runs type
// only digits.
function gbkEncoder() {
  let table = null;
  const build = () => {
    table = new Map();
    const decoder = new TextDecoder("gbk");
    const pair = new Uint8Array(2);
    for (let lead = 0x81; lead <= 0xfe; ++lead) {
      for (let trail = 0x40; trail <= 0xfe; ++trail) {
        if (trail === 0x7f) continue;
        pair[0] = lead;
        pair[1] = trail;
        const char = decoder.decode(pair);
        if (char.length === 1 && char !== "\ufffd" && !table.has(char)) {
          table.set(char, [lead, trail]);
        }
      }
    }
  };
  return (char) => {
    const code = char.codePointAt(0);
    if (code < 0x80) return [code];
    if (table === null) build();
    return table.get(char) ?? UNKNOWN;
  };
}

// Columns a character takes on the terminal: East Asian wide characters
// take two, as xterm.js draws them.
function columns(char) {
  const code = char.codePointAt(0);
  const wide =
    (code >= 0x1100 && code <= 0x115f) ||
    (code >= 0x2e80 && code <= 0xa4cf) ||
    (code >= 0xac00 && code <= 0xd7a3) ||
    (code >= 0xf900 && code <= 0xfaff) ||
    (code >= 0xfe30 && code <= 0xfe4f) ||
    (code >= 0xff00 && code <= 0xff60) ||
    (code >= 0xffe0 && code <= 0xffe6);
  return wide ? 2 : 1;
}

// One run's console: the line being edited, the bytes the program has not
// read yet, and the program's side (nextByte, waitForKey, write, showList,
// runEnded). `events` is told of the list, of each write and of the end.
class PageConsole {
  constructor(terminal, encode, events) {
    this.terminal = terminal;
    this.encode = encode;
    this.events = events;
    this.decoder = new TextDecoder("gbk");
    this.line = []; // {bytes, width} of each character typed on the line
    this.ready = []; // bytes sent with Enter and not read yet
    this.inputEnded = false; // Ctrl-D on an empty line
    this.reader = null; // resolves nextByte's promise
    this.keyWaiter = null; // resolves waitForKey's promise
  }

  // --- the program's side ---

  nextByte() {
    if (this.ready.length > 0) return this.ready.shift();
    if (this.inputEnded) return -1;
    return new Promise((resolve) => (this.reader = resolve));
  }

  waitForKey() {
    // Keys typed before the pause do not count.
    this.line = [];
    this.ready = [];
    return new Promise((resolve) => (this.keyWaiter = resolve));
  }

  write(bytes) {
    this.terminal.write(this.decoder.decode(bytes, { stream: true }));
    this.events.write();
  }

  showList(list) {
    this.events.list(list);
  }

  runEnded(exitStatus) {
    this.events.end(exitStatus);
  }

  // --- the user's side ---

  type(data) {
    if (this.keyWaiter) {
      const waiter = this.keyWaiter;
      this.keyWaiter = null;
      waiter();
      return;
    }
    if (data.startsWith("\x1b")) return; // arrow and function keys
    for (const char of data) this.typeChar(char);
  }

  typeChar(char) {
    if (char === ENTER || char === "\n") {
      this.terminal.write("\r\n");
      this.send([...this.line.flatMap((c) => c.bytes), NEWLINE]);
    } else if (BACKSPACES.includes(char)) {
      const erased = this.line.pop();
      if (erased) {
        // Back over the character, then clear to the end of the line.
        this.terminal.write("\b".repeat(erased.width) + "\x1b[K");
      }
    } else if (char === ERASE_LINE) {
      while (this.line.length > 0) this.typeChar("\x7f");
    } else if (char === END_OF_INPUT) {
      if (this.line.length === 0) {
        this.inputEnded = true;
        this.wake();
      } else {
        this.send(this.line.flatMap((c) => c.bytes)); // as a terminal: no line end
      }
    } else if (char >= " " && char !== "\x7f") {
      this.line.push({ bytes: this.encode(char), width: columns(char) });
      this.terminal.write(char);
    }
  }

  send(bytes) {
    this.line = [];
    this.ready.push(...bytes);
    this.wake();
  }

  wake() {
    if (!this.reader) return;
    const reader = this.reader;
    this.reader = null;
    reader(this.nextByte());
  }
}

const terminal = new Terminal({
  convertEol: true,
  cursorBlink: true,
  cols: 88,
  rows: 26,
  fontSize: 15,
  fontFamily:
    '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Noto Sans Mono CJK SC", ' +
    '"WenQuanYi Micro Hei Mono", "Microsoft YaHei", SimSun, monospace',
  theme: { background: "#1e1e1e" },
});
terminal.open(document.getElementById("terminal"));

const status = document.getElementById("status");
const again = document.getElementById("again");
const encode = gbkEncoder();
let current = null; // the console of the run under way, or null between runs

const view = new ListView(document.getElementById("list-view"));
// For the tests, and for anyone curious in the browser's console.
window.seqlist = { terminal, view };

terminal.onData((data) => {
  if (current) {
    current.type(data);
  } else if (data === ENTER) {
    run();
  }
});
again.addEventListener("click", () => run());

async function run() {
  again.hidden = true;
  terminal.reset();
  status.textContent = "Running: type the count, then the numbers, each followed by Enter.";
  const pageConsole = new PageConsole(terminal, encode, {
    list: (list) => view.attach(list),
    write: () => view.update(),
    end: (exitStatus) => finish(exitStatus),
  });
  current = pageConsole;
  await globalThis.createSeqlist({
    seqlistPage: pageConsole,
    print: () => {},
    printErr: () => {},
  });
  terminal.focus();
}

function finish(exitStatus) {
  current = null;
  status.textContent = `The run has ended (exit status ${exitStatus}). Press Enter or the button to run again.`;
  again.hidden = false;
}

run();
