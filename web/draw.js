// Lists drawn for exercises: for a seed and keys (the try's number, or a
// student's number and an exercise's place), a list of whole numbers that a
// student can work with, all different, the same every time for the same
// seed and keys, and another for other keys.
// Not for secrets: a student who knows the seed can draw the same list.

// The numbers are drawn from 1 to twice the list's length, but to this
// many at the least, and to MAX_DRAWN at the most (or the length itself,
// where it is more).
const MIN_DRAWN = 9;
const MAX_DRAWN = 99;

// A 32-bit hash of ints, each mixed in turn (splitmix32's finaliser).
function mixed(values) {
  let h = 0x9e3779b9;
  for (const value of values) {
    h = Math.imul(h ^ (value >>> 0), 0x85ebca6b);
    h ^= h >>> 13;
    h = Math.imul(h, 0xc2b2ae35);
    h ^= h >>> 16;
  }
  return h >>> 0;
}

// A 32-bit key of a text (a student's number), for drawList.
export function hashed(text) {
  return mixed([...String(text)].map((c) => c.codePointAt(0)));
}

// mulberry32: the next of a sequence of 32-bit numbers from `state`.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t ^= t + Math.imul(t ^ (t >>> 7), 61 | t);
    return (t ^ (t >>> 14)) >>> 0;
  };
}

// The range a list of `length` is drawn from: [1, top].
export function drawnRange(length) {
  return [1, Math.max(MIN_DRAWN, Math.min(MAX_DRAWN, 2 * length), length)];
}

// `length` different numbers of drawnRange(length), in the order drawn.
export function drawList(length, seed, ...keys) {
  const next = generator(mixed([seed, ...keys]));
  const [, top] = drawnRange(length);
  const numbers = Array.from({ length: top }, (_, k) => k + 1);
  // The first `length` places of a Fisher-Yates shuffle.
  for (let k = 0; k < length; ++k) {
    const j = k + (next() % (top - k));
    [numbers[k], numbers[j]] = [numbers[j], numbers[k]];
  }
  return numbers.slice(0, length);
}
