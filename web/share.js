// A run shared as a link: what the program took from the student, in order,
// and the step the stepper stood at, carried in the page's URL after "#",
// so that no server keeps anything and the one-file page shares as well.
//
// The session is what the console handed the program (each line, with its
// line end if it had one, and each end of input, as the program took
// them), the key at the pause, and each of the lab's calls with its
// arguments. Replayed, the program asks for the same things in the same
// order, and each is given when it asks: the same transcript, the same
// recording. A link that is malformed, too long, or of another version is
// refused before anything is replayed, and a replay that stops fitting the
// program stops there and says so; none goes on halfway in silence.
//
// The fragment is "s=" VERSION "." and the session's JSON in base64url:
// {"a": [action, ...], "s": step, "g": "line"}, where an action is a string
// (a line), 0 (the end of the input), 1 (the key) or [name, ...args] (a lab
// call), and "g", where it is there, says that a step of "s" is a line
// about to run, not a store (links made before the stepper had lines have
// no "g", and their steps are stores).
import { isInt } from "./operations.js";

const VERSION = 1;
const PREFIX = "s=";
// Far more than a run of the longest batch needs, and short enough for
// every browser's address bar and a message.
const MAX_FRAGMENT = 32000;
const ENDED = 0;
const KEY = 1;

function toBase64Url(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error("not base64url");
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
}

// Whether `actions` could be a session: lines and ends anywhere, one key
// at most, and calls only after it.
function wellFormed(actions) {
  let keyed = false;
  for (const action of actions) {
    if (typeof action === "string") {
      if (action === "") return false;
    } else if (action === ENDED) {
      // the end of the input
    } else if (action === KEY) {
      if (keyed) return false;
      keyed = true;
    } else if (Array.isArray(action)) {
      const [name, ...args] = action;
      if (!keyed || typeof name !== "string" || !args.every(isInt)) return false;
    } else {
      return false;
    }
  }
  return true;
}

export class Session {
  constructor() {
    this.actions = [];
  }

  // What the console handed the program ({line} | {ended} | {key}).
  taken(entry) {
    if (entry.key) this.actions.push(KEY);
    else if (entry.ended) this.actions.push(ENDED);
    else this.actions.push(entry.line);
  }

  called(name, args) {
    this.actions.push([name, ...args]);
  }

  // The link to this session at step `step` of the stepper's kind `by`
  // ("line" or "store"), from `address` (the page's own, without its
  // fragment); null where it would be too long.
  link(address, step, by = "store") {
    const json = JSON.stringify({ a: this.actions, s: step, ...(by === "line" ? { g: by } : {}) });
    const fragment = `${PREFIX}${VERSION}.${toBase64Url(json)}`;
    return fragment.length > MAX_FRAGMENT ? null : `${address}#${fragment}`;
  }

  // The session in `fragment` (the URL's, without "#"): {actions, step, by},
  // or {refused: "malformed" | "linkTooLong" | "version", version}, or
  // null where the fragment holds no session.
  static read(fragment) {
    if (!fragment.startsWith(PREFIX)) return null;
    if (fragment.length > MAX_FRAGMENT) return { refused: "linkTooLong" };
    const body = fragment.slice(PREFIX.length);
    const dot = body.indexOf(".");
    const version = body.slice(0, dot);
    if (dot < 0 || !/^\d+$/.test(version)) return { refused: "malformed" };
    if (Number(version) !== VERSION) return { refused: "version", version };
    let session;
    try {
      session = JSON.parse(fromBase64Url(body.slice(dot + 1)));
    } catch {
      return { refused: "malformed" };
    }
    const step = session?.s;
    const actions = session?.a;
    const by = session?.g ?? "store";
    if (!Array.isArray(actions) || !Number.isInteger(step) || step < 0 || !wellFormed(actions)) {
      return { refused: "malformed" };
    }
    if (by !== "line" && by !== "store") return { refused: "malformed" };
    return { actions, step, by };
  }
}

// A session given back to a new run, each action when the program asks
// for its kind: a line or an end when it reads, the key at the pause, a
// call when the lab waits for one.
export class Replay {
  // session: what Session.read gave; hands: {line(text), end(), key(),
  // call(name, args)}, which do as the student would; done(outcome), once:
  // {replayed: true} when the program waits again after the last action,
  // or {stopped: k, of: n} when it waits for another kind of thing than
  // action k of the n (a line where the link gives the key, say).
  constructor(session, hands, done) {
    this.actions = session.actions;
    this.step = session.step;
    this.by = session.by;
    this.hands = hands;
    this.done = done;
    this.next = 0;
    this.finished = false;
  }

  // Whether the lab's operations, as the program names them, take every
  // call of the session with its number of arguments.
  fits(operations) {
    return this.actions.every((action) => {
      if (!Array.isArray(action)) return true;
      const operation = operations.find((o) => o.name === action[0]);
      return operation !== undefined && operation.parameters.length === action.length - 1;
    });
  }

  // The program waits for `kind`: "line", "key" or "call".
  waiting(kind) {
    if (this.finished) return;
    if (this.next >= this.actions.length) {
      this.finish({ replayed: true });
      return;
    }
    const action = this.actions[this.next];
    const fits =
      kind === "line"
        ? typeof action === "string" || action === ENDED
        : kind === "key"
          ? action === KEY
          : Array.isArray(action);
    if (!fits) {
      this.finish({ stopped: this.next + 1, of: this.actions.length });
      return;
    }
    this.next += 1;
    // Given after the program's own turn, as a person's would be.
    queueMicrotask(() => {
      if (typeof action === "string") this.hands.line(action);
      else if (action === ENDED) this.hands.end();
      else if (action === KEY) this.hands.key();
      else this.hands.call(action[0], action.slice(1));
    });
  }

  finish(outcome) {
    this.finished = true;
    this.done(outcome);
  }
}
