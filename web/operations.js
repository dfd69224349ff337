// What each of the list's operations means to the page, beside the table of
// them that the program hands over (src/list_operations_web.h): the range
// of their int arguments, a call and a store as C++ writes them, the mark a
// call's store leaves on its slot, what a call did to the list (the facts
// that words.js puts into sentences), and where PutSeqList's batch stands.
// Every fact here is read from the recording of the call (recorder.js);
// nothing is inferred from the program's texts.

// The range of an int, the type of every argument after L.
export const INT_MIN = -2147483648;
export const INT_MAX = 2147483647;

export const isInt = (value) => Number.isInteger(value) && value >= INT_MIN && value <= INT_MAX;

const WHOLE_NUMBER = /^\s*[+-]?\d+\s*$/;
// What a Chinese input method types for digits, signs and blanks: the
// full-width forms, and the ideographic space.
const FULL_WIDTH = /[\uff10-\uff19\uff0b\uff0d\u3000]/g;

// `text` with full-width digits, signs and blanks as the ASCII ones they are.
export function halfWidth(text) {
  return text.replace(FULL_WIDTH, (c) =>
    c === "\u3000" ? " " : String.fromCharCode(c.charCodeAt(0) - 0xfee0),
  );
}

// The int that `text` spells, or null.
export function intOf(text) {
  const typed = halfWidth(text);
  if (!WHOLE_NUMBER.test(typed)) return null;
  const value = Number(typed.trim());
  return isInt(value) ? value : null;
}

// A call as C++ writes it: `InsertList(L, 3, 0)`.
export function callLabel(name, args) {
  return `${name}(L${args.map((a) => `, ${a}`).join("")})`;
}

// A finished call with its result: `PositionList(L, 7) → 5`.
export function written(call) {
  return call.label + (call.result === undefined ? "" : ` → ${call.result}`);
}

// A store as C++ writes it: `L.data[5] = 5`, `L.length = 6`.
export function storeWritten(step) {
  return step.field === "length"
    ? `L.length = ${step.value}`
    : `L.data[${step.index}] = ${step.value}`;
}

// The operation a call is of: its own, or for one of the faulty versions,
// the operation it is a version of.
function operationOf(call) {
  return call.fault?.of ?? call.name;
}

// The kind of mark a data store leaves on its slot while its call is shown:
// "batch", "inserted", "moved" or "written".
export function markOf(step) {
  const call = step.call;
  const operation = operationOf(call);
  if (operation === "PutSeqList") return "batch";
  if (operation === "InsertList") return step.index === call.args[0] - 1 ? "inserted" : "moved";
  return "written";
}

// The slot that a store copied its value from, -1 for none: InsertList's
// shift moves each element one slot toward the end (data[slot] =
// data[slot - 1]), as its "moved" mark says.
export function movedFrom(step) {
  return step.field === "data" && markOf(step) === "moved" ? step.index - 1 : -1;
}

// Whether a store is the program's own to work out, for practice: all are
// but the elements of PutSeqList's batch, which the student typed.
export function worksOut(step) {
  return !(step.call.name === "PutSeqList" && step.field === "data");
}

// Where PutSeqList's batch stands when the program reads inside `call`
// (the call under way, or null): [the element's position in the list, its
// place in the batch, the batch's size], or null where the read is not of
// a batch's element (the driver's count). PutSeqList is the one operation
// that reads; its elements are stored as they are read, and its length last.
export function batchPrompt(call) {
  if (call?.name !== "PutSeqList") return null;
  const stored = call.dataSteps;
  return [call.lengthBefore + stored + 1, stored + 1, call.args[0]];
}

// Whether `call` is a PutSeqList that refused its batch: it stored
// nothing, not even the length.
export function refusedBatch(call) {
  return call.name === "PutSeqList" && call.steps.length === 0;
}

// The list's positions that a call's data stores went to, 1-based:
// [first, last, count].
function positionsOf(steps) {
  const data = steps.filter((s) => s.field === "data").map((s) => s.index + 1);
  return data.length ? [Math.min(...data), Math.max(...data), data.length] : [0, 0, 0];
}

// What a call did to the list, from its recording: {kind, ...facts}, the
// same in every language. `lengthDone`: whether the call's length store is
// among the steps shown; `batchLimit`: the program's.
export function factsOf(call, { lengthDone, batchLimit }) {
  // What a faulty version does wrong, not what the operation does.
  if (call.fault) return { kind: "fault", fault: call.fault };
  const before = call.lengthBefore;
  const after = call.lengthStep ? call.lengthStep.value : before;
  const length = lengthDone ? { before, after } : { before, after: null };
  const [first, last, count] = positionsOf(call.steps);
  const [position, e] = call.args;
  switch (call.name) {
    case "InitList":
      return { kind: "initial" };
    case "DestroyList":
      return { kind: "destroyed" };
    case "PutSeqList":
      if (refusedBatch(call)) {
        return { kind: "batchRefused", n: call.args[0], before, batchLimit };
      }
      // Before the length is stored, the batch is still being read: from
      // the position after the last element on.
      if (!lengthDone) return { kind: "batch", first: before + 1, ...length };
      return { kind: count ? "batch" : "emptyBatch", count, first, last, ...length };
    case "InsertList": {
      if (call.result === 0) {
        return {
          kind: position >= 1 && position <= before ? "full" : "noPosition",
          position,
          before,
        };
      }
      // Each element from the position to the last moves: length - index + 1.
      const moved = before - position + 1;
      return { kind: "insertion", position, e, moved, from: position, to: before, ...length };
    }
    case "PositionList":
      if (call.result === undefined) return { kind: "none" };
      return position >= 1 && position <= before
        ? { kind: "found", position, value: call.result }
        : { kind: "notFound", position, before, value: call.result };
    default:
      return { kind: "none" };
  }
}
