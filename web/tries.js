// The tries of each exercise on this device: the score of each, newest
// last, kept in the browser's local storage under the exercise's own key
// (its link's data), so that a reload or a new visit counts on. Where the
// page may keep nothing (a private window, a file), they are kept for this
// visit only.
const PREFIX = "seqlist-tries:";
// The most tries kept of one exercise.
const KEPT = 20;

const visit = new Map(); // where storage fails: key -> tries

// [{attempt, right, total}] of the exercise `key`, oldest first.
export function triesOf(key) {
  try {
    const kept = JSON.parse(localStorage.getItem(PREFIX + key) ?? "[]");
    return Array.isArray(kept) ? kept.filter(wellFormed) : [];
  } catch {
    return visit.get(key) ?? [];
  }
}

// Keeps a try's score, {attempt, right, total}, after the others.
export function keepTry(key, tried) {
  const tries = [...triesOf(key), tried].slice(-KEPT);
  try {
    localStorage.setItem(PREFIX + key, JSON.stringify(tries));
  } catch {
    visit.set(key, tries);
  }
}

function wellFormed(t) {
  return [t?.attempt, t?.right, t?.total].every(Number.isInteger);
}
