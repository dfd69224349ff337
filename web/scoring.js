// What practice asks of a recorded call, and whether an answer is right:
// the one home of both, for practice as the student answers (practice.js),
// the teacher's form, which tells whether a call asks anything
// (exercise_form.js), and the class's results, which score the answers a
// result code carries again (class_results.js).
import { worksOut } from "./operations.js";
import { readStore } from "./written.js";

// The question an event of a call asks, if it asks one: a store the
// program worked out, and with the lines (`byLine`), a loop's test or a
// guard.
export function questionOf(event, byLine) {
  if (event.kind === "store") return worksOut(event) ? { kind: "store", event } : null;
  const kind = event.probe.kind; // "test", "guard", or none for a statement
  return byLine && kind ? { kind, event } : null;
}

// The questions that `call` asks, as far as it is recorded.
export function questionsOf(call, byLine) {
  return call.events.map((event) => questionOf(event, byLine)).filter(Boolean);
}

// Whether a loop's test lets the loop run again, or a guard refuses the
// call: whether the call's next line is inside the body it decides on;
// null while the program has not reached it.
export function outcomeOf(call, event) {
  const [first, last] = event.probe.body;
  const events = call.events;
  for (let k = events.indexOf(event) + 1; k < events.length; ++k) {
    if (events[k].kind === "line") return events[k].line >= first && events[k].line <= last;
  }
  return call.ended ? false : null;
}

// Whether a store as read (readStore's) is the store `step` made.
export function isTheStore(given, step) {
  return given.field === step.field && given.index === step.index && given.value === step.value;
}

// Whether `answer` to `question` of `call` is right: a store as the
// student wrote it, or true or false for a test or a guard. An answer that
// is not one is not right.
export function judged(question, call, answer) {
  if (question.kind === "store") {
    const given = typeof answer === "string" ? readStore(answer) : { refused: true };
    return !given.refused && isTheStore(given, question.event);
  }
  return typeof answer === "boolean" && answer === outcomeOf(call, question.event);
}
