// What a student or a teacher writes as C++ for the page to read: a store
// (`L.data[5] = 5;`, `L.length = 7`) and a call (`InsertList(L, 2, 7);`),
// read as C++ reads them, blanks anywhere between their tokens and one `;`
// at the end or none. What a Chinese input method types for them (the
// full-width digits, letters and signs, 【】, the ideographic space, and a
// final 。) is read as the ASCII it stands for, and said so. Each is read
// by a scanner in time linear in its length, and refused beyond
// MAX_WRITTEN characters.
//
// C++ reads a number that begins with 0 as octal (`010` is 8): such a
// number is refused with a word on why, not read as ten.
import { isInt } from "./operations.js";

// Far more than any store or call of the list's needs.
export const MAX_WRITTEN = 80;

// What a Chinese input method types, read as ASCII: the full-width forms,
// the lenticular brackets, the ideographic space and full stop.
const FULL_WIDTH = /[\uff01-\uff5e\u3000\u3002\u3010\u3011]/g;
const ASCII_OF = { "\u3000": " ", "\u3002": ".", "\u3010": "[", "\u3011": "]" };

function asAscii(text) {
  return text.replace(
    FULL_WIDTH,
    (c) => ASCII_OF[c] ?? String.fromCharCode(c.charCodeAt(0) - 0xfee0),
  );
}

// The tokens of `text`: names, unsigned numbers (as written) and single
// signs, blanks between them dropped; null where a character is none of
// these.
function tokensOf(text) {
  const tokens = [];
  let at = 0;
  while (at < text.length) {
    const c = text[at];
    if (/\s/.test(c)) {
      at += 1;
      continue;
    }
    const kind = /[A-Za-z_]/.test(c) ? /\w/ : /[0-9]/.test(c) ? /[0-9A-Za-z_]/ : null;
    let end = at + 1;
    if (kind) while (end < text.length && kind.test(text[end])) end += 1;
    else if (!".[]=;(),+-".includes(c)) return null;
    tokens.push(text.slice(at, end));
    at = end;
  }
  return tokens;
}

// Reads `text`: {tokens, read (the text as read, where it differs from the
// one typed)}, or {refused} ("tooLong", "unreadable").
function scan(text) {
  if (text.length > MAX_WRITTEN) return { refused: "tooLong" };
  let ascii = asAscii(text).trim();
  // A sentence's full stop at the end, as a `;`.
  if (text.trim().endsWith("\u3002")) ascii = ascii.slice(0, -1) + ";";
  const tokens = tokensOf(ascii);
  if (!tokens) return { refused: "unreadable" };
  if (tokens.at(-1) === ";") tokens.pop();
  return { tokens, read: ascii !== text.trim() ? ascii : null };
}

// Takes an int from `tokens` at `at`: [value, next place], or [{refused}]
// where it is a number C++ does not read as the decimal it looks like, or
// [null] where there is none.
function intAt(tokens, at) {
  let sign = 1;
  if (tokens[at] === "-" || tokens[at] === "+") sign = tokens[at++] === "-" ? -1 : 1;
  const digits = tokens[at];
  if (!/^[0-9]+$/.test(digits ?? "")) return [null];
  if (digits.length > 1 && digits[0] === "0") return [{ refused: "octal", number: digits }];
  const value = sign * Number(digits);
  return isInt(value) ? [value, at + 1] : [null];
}

// Whether `tokens` from `at` are `expected`, one by one.
function follows(tokens, at, expected) {
  return expected.every((token, k) => tokens[at + k] === token);
}

// A store as written: {field, index, value, read}, or {refused, ...}
// ("unreadable", "tooLong", or "octal" with the number).
export function readStore(text) {
  const scanned = scan(text);
  if (scanned.refused) return scanned;
  const { tokens, read } = scanned;
  let at;
  let index = -1;
  let field = "length";
  if (follows(tokens, 0, ["L", ".", "length", "="])) {
    at = 4;
  } else if (follows(tokens, 0, ["L", ".", "data", "["])) {
    let next;
    [index, next] = intAt(tokens, 4);
    if (index?.refused) return index;
    if (index === null || tokens[next] !== "]" || tokens[next + 1] !== "=") {
      return { refused: "unreadable" };
    }
    field = "data";
    at = next + 2;
  } else {
    return { refused: "unreadable" };
  }
  const [value, end] = intAt(tokens, at);
  if (value?.refused) return value;
  if (value === null || end !== tokens.length) return { refused: "unreadable" };
  return { field, index, value, read };
}

// A call as written, `Name(L, 2, 7)`: {name, args, read}, or {refused, ...}
// as readStore's. Whether the program has such an operation is the
// caller's to say.
export function readCall(text) {
  const scanned = scan(text);
  if (scanned.refused) return scanned;
  const { tokens, read } = scanned;
  const [name] = tokens;
  if (!/^[A-Za-z_]\w*$/.test(name ?? "") || !follows(tokens, 1, ["(", "L"])) {
    return { refused: "unreadable" };
  }
  const args = [];
  let at = 3;
  while (tokens[at] === ",") {
    const [value, next] = intAt(tokens, at + 1);
    if (value?.refused) return value;
    if (value === null) return { refused: "unreadable" };
    args.push(value);
    at = next;
  }
  if (tokens[at] !== ")" || at + 1 !== tokens.length) return { refused: "unreadable" };
  return { name, args, read };
}
