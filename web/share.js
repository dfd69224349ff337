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
import { drawList, hashed } from "./draw.js";
import { callLabel, isInt } from "./operations.js";
import { triesOf } from "./tries.js";

const VERSION = 1;
const SESSION = "s="; // a run shared
const EXERCISE = "x="; // an exercise set
// Far more than a run of the longest batch needs, and short enough for
// every browser's address bar and a message.
const MAX_FRAGMENT = 32000;
// The most of a link's version that a refusal quotes.
const QUOTED = 8;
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
  // actions: what the session holds so far (none, for a run that begins).
  constructor(actions = []) {
    this.actions = actions;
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
    return linkOf(address, SESSION, { a: this.actions, s: step, ...kindOf(by) });
  }

  // The session in `fragment` (the URL's, without "#"): {actions, step, by},
  // or {refused: "malformed" | "linkTooLong" | "version", version}, or
  // null where the fragment holds no session.
  static read(fragment) {
    const read = readFragment(fragment, SESSION);
    if (!read || read.refused) return read;
    const { s: step, a: actions, g: by = "store" } = read.value ?? {};
    if (!Array.isArray(actions) || !Number.isInteger(step) || step < 0 || !wellFormed(actions)) {
      return { refused: "malformed" };
    }
    if (by !== "line" && by !== "store") return { refused: "malformed" };
    return { actions, step, by };
  }
}

// An exercise a teacher sets: a list and a call to practise on it. Opened,
// the program builds the list itself (a run of no numbers, the key, and
// the lab's PutSeqList of the list's elements), then makes the call, and
// the page practises it (practice.js). It carries nothing of the answers:
// those are what the program computes. The list is the same at every try,
// or one drawn afresh for each try (draw.js), from a seed the link carries
// and the try's number on this device (tries.js), so that a try's answers
// do not fit the next one's, and whoever has the link can tell what any
// try was asked.
//
// An exercise may instead have the student find the fault of one of the
// program's faulty versions of InsertList (fault_hunt.js): it sets up the
// list and makes no call; the student's tries, and the lines picked, are
// carried in the link the student shares back.
//
// The fragment is "x=" VERSION "." and its JSON in base64url: {"l": [int,
// ...], "c": [name, ...args], "g": "line"}, or with {"n": length, "r":
// seed} for "l" where each try draws its list; "g" as in a session's link.
// One that finds a fault has {"k": "f", "f": the fault's id, "t": [[index,
// e], ...], "p": [line, ...]} for "c".
export class Exercise {
  // lists: {list}, the elements of every try, or {length, seed}, whose
  // each try draws its own; call: [name, ...args] (null to find a fault);
  // by: the stepper's kind; hunt: {fault, tries, picks} to find a fault.
  constructor(lists, call, by = "store", hunt = null) {
    this.list = lists.list ?? null;
    this.length = this.list ? this.list.length : lists.length;
    this.seed = this.list ? null : lists.seed;
    this.call = call;
    this.by = by;
    this.hunt = hunt;
  }

  // The link to this exercise, from `address`; null where it is too long.
  link(address) {
    return linkOf(address, EXERCISE, this.data());
  }

  // What tells this exercise from any other: its link's data.
  key() {
    return JSON.stringify(this.data());
  }

  // The list of try number `attempt`, from 1.
  listOf(attempt) {
    return this.list ?? drawList(this.length, this.seed, attempt);
  }

  // The session that sets up try number `attempt` (this device's next, if
  // none is given) and makes its call, as a link's is replayed: {actions,
  // step, by, exercise, attempt, list}.
  session(attempt = triesOf(this.key()).length + 1) {
    const list = this.listOf(attempt);
    const batch = list.length ? [["PutSeqList", list.length]] : [];
    const actions = ["0\n", KEY, ...batch, ...list.map((e) => `${e}\n`)];
    if (this.call) actions.push(this.call);
    return { actions, step: 0, by: this.by, exercise: this, attempt, list };
  }

  // The exercise in `fragment`, as Session.read reads a session: {exercise},
  // or {set} for a set of them (ExerciseSet), or a refusal, or null.
  static read(fragment) {
    const read = readFragment(fragment, EXERCISE);
    if (!read || read.refused) return read;
    if (Array.isArray(read.value?.e)) return ExerciseSet.fromValue(read.value);
    const exercise = Exercise.fromValue(read.value);
    return exercise ? { exercise } : { refused: "malformed" };
  }

  // The exercise that `value`, a link's JSON, holds, or null where it holds
  // none. `drawnBySet`: a set's exercise, whose list the set draws, may
  // give its length alone.
  static fromValue(value, drawnBySet = false) {
    const { l: list, n: length, r: seed, c: call, g: by = "store", k: kind } = value ?? {};
    const listed = Array.isArray(list) && list.every(isInt) && length === undefined;
    const seeded = drawnBySet ? seed === undefined : Number.isInteger(seed) && seed >= 0;
    const drawn =
      list === undefined &&
      Number.isInteger(length) &&
      length >= 0 &&
      seeded &&
      !(seed > 0xffffffff);
    if (!(listed || drawn) || (by !== "line" && by !== "store")) return null;
    const lists = listed ? { list } : { length, seed: seed ?? null };
    if (kind === "f") {
      const hunt = huntOf(value);
      return hunt && new Exercise(lists, null, by, hunt);
    }
    const [name, ...args] = Array.isArray(call) ? call : [];
    if (kind !== undefined || typeof name !== "string" || !args.every(isInt)) return null;
    return new Exercise(lists, call, by);
  }

  // The same exercise, with its hunt for the fault where it stands now.
  withHunt(hunt) {
    const lists = this.list ? { list: this.list } : { length: this.length, seed: this.seed };
    return new Exercise(lists, this.call, this.by, hunt);
  }

  // --- inside ---

  data() {
    const drawn = this.seed === null ? { n: this.length } : { n: this.length, r: this.seed };
    const lists = this.list ? { l: this.list } : drawn;
    const { hunt } = this;
    const asked = hunt ? { k: "f", f: hunt.fault, t: hunt.tries, p: hunt.picks } : { c: this.call };
    return { ...lists, ...asked, ...kindOf(this.by) };
  }
}

// The most exercises a set holds.
export const MOST_IN_A_SET = 10;

// A set of exercises in one link, worked through in order (exercise_set.js).
// With a list for each student, each exercise gives its length only, and
// each student's lists are drawn from the set's seed and the student's
// number, the same every time for the same number.
//
// Its JSON, in an exercise link's place: {"e": [exercise, ...], "u": seed},
// each exercise as an exercise link has it, "u" where each student draws.
export class ExerciseSet {
  // exercises: Exercise...; seed: the students' lists' seed, or null.
  constructor(exercises, seed = null) {
    this.exercises = exercises;
    this.seed = seed;
  }

  get perStudent() {
    return this.seed !== null;
  }

  link(address) {
    return linkOf(address, EXERCISE, this.data());
  }

  data() {
    return { e: this.exercises.map((x) => x.data()), ...(this.perStudent ? { u: this.seed } : {}) };
  }

  // Exercise `k` as the student numbered `number` is given it: with the list
  // drawn for the number where each student draws one; a hunt from its start.
  exerciseFor(k, number) {
    const x = this.exercises[k];
    const list = this.perStudent ? drawList(x.length, this.seed, hashed(number), k + 1) : null;
    const hunt = x.hunt && { fault: x.hunt.fault, tries: [], picks: [] };
    return new Exercise(list ? { list } : x, x.call, x.by, hunt);
  }

  static fromValue(value) {
    const { e: items, u: seed } = value;
    const perStudent = seed !== undefined;
    if (perStudent && !(Number.isInteger(seed) && seed >= 0 && seed <= 0xffffffff)) {
      return { refused: "malformed" };
    }
    const exercises = items.map((item) => Exercise.fromValue(item, perStudent));
    if (!exercises.length || exercises.length > MOST_IN_A_SET || exercises.includes(null)) {
      return { refused: "malformed" };
    }
    return { set: new ExerciseSet(exercises, perStudent ? seed : null) };
  }
}

// A result code: a set, the student's number, the answers and the scores
// (exercise_set.js, class_results.js), in the links' own versioned form,
// "r=" VERSION "." and its JSON in base64url.
const RESULT = "r=";

export function resultCode(value) {
  return `${RESULT}${VERSION}.${toBase64Url(JSON.stringify(value))}`;
}

// The value of a result code, or {refused} (as a link's), or null where
// `text` is not one.
export function readResultCode(text) {
  const read = readFragment(text.trim(), RESULT);
  return read && (read.refused ? read : read.value);
}

// A student's own code checked against the program's (scripts/check
// --link): a case, the stores the student's code made in it, each with its
// line, and the student's source, shown as text (student_code.js). Opened,
// the program sets up the case's list (as an exercise does, a full list
// with an insertion after the batch) and makes the case's call, with its
// input where it reads.
//
// The fragment is "c=" VERSION "." and its JSON in base64url: {"c": [name,
// ...args], "l": [int, ...], "i": [line, ...], "e": 1 where the input ends
// inside the call, "s": [[slot, value, line], ...], "f": source, "n": the
// file's name}; a slot counts ints from the start of the record (data[0]
// is 0, and length comes after data).
const CHECK = "c=";
// The most of a file's name a link may carry.
const MOST_NAME = 200;
// The record's slots, as the check's list may fill them: one more than a
// batch may bring, which an insertion after the batch adds.
const CAPACITY = 100;

export class StudentCheck {
  // The session a check link in `fragment` sets up ({actions, step, by,
  // check}), or a refusal, or null where the fragment holds none.
  static read(fragment) {
    const read = readFragment(fragment, CHECK);
    if (!read || read.refused) return read;
    const check = StudentCheck.fromValue(read.value);
    return check ?? { refused: "malformed" };
  }

  static fromValue(value) {
    const { c: call, l: list, i: lines = [], e: ends, s: stores, f: source, n: name } = value ?? {};
    const [operation, ...args] = Array.isArray(call) ? call : [];
    const store = (s) => Array.isArray(s) && s.length === 3 && s.every(isInt) && s[0] >= 0;
    const line = (l) => typeof l === "string" && l !== "" && !/[\r\n]/.test(l);
    if (typeof operation !== "string" || !args.every(isInt)) return null;
    if (!Array.isArray(list) || !list.every(isInt) || list.length > CAPACITY) return null;
    if (!Array.isArray(lines) || !lines.every(line) || (ends !== undefined && ends !== 1))
      return null;
    if (!Array.isArray(stores) || !stores.every(store) || typeof source !== "string") return null;
    if (typeof name !== "string" || name.length > MOST_NAME || /[\p{C}]/u.test(name)) return null;
    // A full list: the batch leaves out its last element but one, which an
    // insertion puts back in its place.
    const full = list.length === CAPACITY;
    const batch = full ? list.filter((_, k) => k !== CAPACITY - 2) : list;
    const actions = ["0\n", KEY];
    if (batch.length) actions.push(["PutSeqList", batch.length], ...batch.map((e) => `${e}\n`));
    if (full) actions.push(["InsertList", CAPACITY - 1, list[CAPACITY - 2]]);
    actions.push(call, ...lines.map((l) => `${l}\n`));
    if (ends) actions.push(ENDED);
    const check = { stores: stores.map(([slot, value, at]) => ({ slot, value, line: at })) };
    Object.assign(check, { source, name, label: callLabel(operation, args), list });
    return { actions, step: 0, by: "store", check };
  }
}

// A hunt for a fault as a link carries it: {fault, tries, picks}, or null
// where it is not one.
function huntOf({ f: fault, t: tries = [], p: picks = [] }) {
  const pair = (t) => Array.isArray(t) && t.length === 2 && t.every(isInt);
  if (typeof fault !== "string" || !Array.isArray(tries) || !tries.every(pair)) return null;
  if (!Array.isArray(picks) || !picks.every(Number.isInteger)) return null;
  return { fault, tries, picks };
}

// The link goes from the page's address, so that a reload does not replay
// it; the page stays where it is.
export function forgetLink() {
  if (readLink(location.hash)) history.replaceState(null, "", location.href.split("#")[0]);
}

// What the page's address carries after "#" (`hash`, with its "#"): a
// session to replay (a run's, or the one that sets up an exercise), or its
// refusal, or null where it carries none. A fragment that does not decode
// (a stray "%") is read as it stands: a link that cannot be read is
// refused, and the page starts all the same.
export function readLink(hash) {
  let fragment = hash.slice(1);
  try {
    fragment = decodeURIComponent(fragment);
  } catch {
    // not percent-encoded as a URL's fragment is: kept as typed
  }
  const exercise = Exercise.read(fragment);
  if (exercise?.set) return exercise;
  if (exercise) return exercise.refused ? exercise : exercise.exercise.session();
  return StudentCheck.read(fragment) ?? Session.read(fragment);
}

// The address a link starts with, and whether it opens only on this
// computer: the page's own, but for the one-file page opened from a file,
// whose links point to the page's published address where the build
// knows it (index.html's seqlist-address).
export function linkAddress() {
  const own = location.href.split("#")[0];
  if (location.protocol !== "file:") return { address: own, local: false };
  const published = document.querySelector('meta[name="seqlist-address"]')?.content;
  return published ? { address: published, local: false } : { address: own, local: true };
}

// Link formats: "NAME=" VERSION "." and JSON in base64url.
function kindOf(by) {
  return by === "line" ? { g: by } : {};
}

function linkOf(address, prefix, value) {
  const fragment = `${prefix}${VERSION}.${toBase64Url(JSON.stringify(value))}`;
  return fragment.length > MAX_FRAGMENT ? null : `${address}#${fragment}`;
}

// The value a fragment of `prefix` carries: {value}, or {refused, version},
// or null where the fragment is not of `prefix`.
function readFragment(fragment, prefix) {
  if (!fragment.startsWith(prefix)) return null;
  if (fragment.length > MAX_FRAGMENT) return { refused: "linkTooLong" };
  const body = fragment.slice(prefix.length);
  const dot = body.indexOf(".");
  const version = body.slice(0, dot);
  if (dot < 0 || !/^\d+$/.test(version)) return { refused: "malformed" };
  if (Number(version) !== VERSION) {
    // Quoted in the refusal, but not at any length.
    const quoted = version.length > QUOTED ? `${version.slice(0, QUOTED)}…` : version;
    return { refused: "version", version: quoted };
  }
  try {
    return { value: JSON.parse(fromBase64Url(body.slice(dot + 1))) };
  } catch {
    return { refused: "malformed" };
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
    // The exercise it sets up, if it does: the try and its list.
    this.exercise = session.exercise ?? null;
    this.attempt = session.attempt ?? 0;
    this.list = session.list ?? null;
    this.inSet = session.inSet ?? null; // {position} in a set of exercises, if it is one
    this.check = session.check ?? null; // a student's code checked, if it is one
    this.hands = hands;
    this.done = done;
    this.next = 0;
    this.finished = false;
  }

  // Why the program cannot replay the session, as the outcome that says
  // so: its lab's operations, as it names them, do not take every call
  // with its number of arguments ({refused: "malformed"}), or an
  // exercise's list is longer than a batch may be ({refused: "tooMany",
  // count, limit}); null where it can. `record`: what the program handed over.
  refusal(record) {
    const fits = this.actions.every((action) => {
      if (!Array.isArray(action)) return true;
      const operation = record.operations.find((o) => o.name === action[0]);
      return operation !== undefined && operation.parameters.length === action.length - 1;
    });
    if (!fits) return { refused: "malformed" };
    const count = this.list?.length ?? 0;
    return count > record.batchLimit
      ? { refused: "tooMany", count, limit: record.batchLimit }
      : null;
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
