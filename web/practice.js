// Practice: the student does the program's job for one recorded call. Before
// each store the program worked out (not the elements of a batch, which the
// student typed), the stepper stops just before it, and the student says
// which slot is written and with what: by choosing the slot and typing the
// value, or by typing the store as C++ (`L.data[5] = 5`, `L.length = 7`).
// With the stepper's lines, each test of a loop and each guard is a
// question too, answered yes or no. Each answer is checked against the
// program's own next step in the recording, and the practice goes on,
// right or wrong; a wrong one shows what the program did, its line and
// the ints that made it. At the end of the call, the score and the
// mistakes, each a way to its step.
//
// The questions are read from the recording as it grows: where the next
// store waits for input not typed yet, practice waits for it too. Nothing
// the student answers reaches the program. Leaving gives the stepper back
// at the step it stood at.
import { element } from "./element.js";
import { framesAt } from "./frames.js";
import { intOf, storeWritten, worksOut } from "./operations.js";

// A store as the student may write it: `L.data[5] = 5`, `L.length = 7`.
const DATA_STORE = /^\s*L\s*\.\s*data\s*\[\s*([+-]?\d+)\s*\]\s*=\s*([^;]*?)\s*;?\s*$/;
const LENGTH_STORE = /^\s*L\s*\.\s*length\s*=\s*([^;]*?)\s*;?\s*$/;

// The student's answer field as {field, index, value}, or null where it is
// not a store.
function storeOf(text) {
  const data = DATA_STORE.exec(text);
  if (data) {
    const [index, value] = [intOf(data[1]), intOf(data[2])];
    return index === null || value === null ? null : { field: "data", index, value };
  }
  const length = LENGTH_STORE.exec(text);
  const value = length ? intOf(length[1]) : null;
  return value === null ? null : { field: "length", index: -1, value };
}

// The question an event of the call asks, if it asks one: a store the
// program worked out, and with the lines, a loop's test or a guard.
function questionOf(event, byLine) {
  if (event.kind === "store") return worksOut(event) ? { kind: "store", event } : null;
  const kind = event.probe.kind; // "test", "guard", or none for a statement
  return byLine && kind ? { kind, event } : null;
}

export class Practice {
  // elements: {section, start, heading, question, slots, form, answer,
  // yesNo, yes, no, feedback, score, leave}; words(): the practice's
  // words; stepper: the Stepper it moves; announce(text): says a text once.
  constructor(elements, words, { stepper, announce, functions }) {
    this.elements = elements;
    this.words = words;
    this.stepper = stepper;
    this.announce = announce;
    this.functions = functions;
    this.run = null;
    this.call = null; // the call practised, or null
    const e = elements;
    e.start.addEventListener("click", () => this.start(this.callShown()));
    e.leave.addEventListener("click", () => this.leave());
    e.form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.answerStore(e.answer.value);
    });
    e.yes.addEventListener("click", () => this.answerYesNo(true));
    e.no.addEventListener("click", () => this.answerYesNo(false));
    e.slots.addEventListener("keydown", (event) => this.moveAmongSlots(event));
  }

  // A new run: no practice.
  begin(run) {
    this.run = run;
    this.stop();
    this.update();
  }

  // The call the stepper shows: the latest, while it follows the run.
  callShown() {
    const calls = this.run ? this.run.recorder.calls : [];
    if (this.stepper.following) return calls.at(-1) ?? null;
    return this.stepper.event()?.call ?? calls.at(-1) ?? null;
  }

  // Practice `call`, from its start; `focus`: move the focus into it.
  start(call, focus = true) {
    if (!call) return;
    this.stop();
    this.call = call;
    this.returnTo = { by: this.stepper.by, at: this.stepper.at };
    this.byLine = this.stepper.by === "line";
    this.next = 0; // the place in the call's events of the next to look at
    this.asked = null; // the question on screen
    this.answers = []; // {question, right}
    this.result = ""; // the last answer's result, not said yet
    this.elements.section.hidden = false;
    this.stepper.elements.section.dataset.practice = "";
    this.elements.heading.textContent = this.words().heading(call.label);
    this.elements.score.replaceChildren();
    this.elements.feedback.textContent = "";
    this.advance();
    if (focus) {
      this.elements.section.scrollIntoView({ block: "nearest" });
      (this.asked?.kind === "store" ? this.elements.answer : this.elements.heading).focus();
    }
  }

  // Back to the stepper, at the step it stood at.
  leave() {
    if (!this.call) return;
    const { by, at } = this.returnTo;
    this.stop();
    this.stepper.stepBy(by, at);
    this.elements.start.focus();
  }

  // An exercise's link is replayed: its call, the last, is practised.
  replayed(run, outcome) {
    if (outcome.replayed && run.replay.exercise) this.start(run.recorder.calls.at(-1), false);
  }

  // The recording grew: a question that waited for it may be asked now.
  recorded() {
    if (this.call && !this.asked && !this.finished) this.advance();
    if (this.elements.start.disabled) this.update();
  }

  relabel() {
    this.update();
    if (!this.call) return;
    this.elements.heading.textContent = this.words().heading(this.call.label);
    if (this.asked) this.showQuestion();
    if (this.finished) this.showScore();
  }

  update() {
    this.elements.start.disabled = !this.callShown();
  }

  // --- inside ---

  stop() {
    this.call = null;
    this.asked = null;
    this.finished = false;
    this.elements.section.hidden = true;
    delete this.stepper.elements.section.dataset.practice;
  }

  // The next question, where the recording has it; or the score, once the
  // call has ended; or a wait for the program.
  advance() {
    const call = this.call;
    this.asked = null;
    while (this.next < call.events.length) {
      const event = call.events[this.next++];
      const question = questionOf(event, this.byLine);
      if (question) {
        this.asked = question;
        break;
      }
    }
    if (this.asked) {
      this.ask();
    } else if (call.ended) {
      this.finish();
    } else {
      this.showWaiting();
    }
  }

  ask() {
    const question = this.asked;
    const event = question.event;
    // Stopped just before the store; at the test itself, about to run.
    this.stepper.showEvent(question.kind === "store" ? event.event - 1 : event.event);
    this.showQuestion();
    this.say(this.elements.question.textContent);
  }

  // Says the result of the last answer, if it has not been said, with `text`.
  say(text) {
    this.announce([this.result, text].filter(Boolean).join(" "));
    this.result = "";
  }

  showQuestion() {
    const w = this.words();
    const question = this.asked;
    const e = this.elements;
    e.question.textContent = w.question[question.kind];
    const store = question.kind === "store";
    e.form.hidden = !store;
    e.slots.hidden = !store;
    e.yesNo.hidden = store;
    if (store) {
      e.answer.value = "";
      this.drawSlots();
    }
  }

  // The slots the next store can write, as buttons: the list's slots, the
  // next free one, and its length; a button puts its store in the answer
  // field, for the value to be typed after it.
  drawSlots() {
    const state = this.stepper.state;
    const w = this.words();
    const count = Math.min(state.length + 1, state.capacity);
    const buttons = [];
    for (let index = 0; index < count; ++index) {
      const shown = index < state.length || state.written[index];
      const button = element("button", "practice-slot");
      button.type = "button";
      button.dataset.index = String(index);
      button.append(element("code", "", `data[${index}]`));
      button.append(element("span", "value", shown ? String(state.values[index]) : w.free));
      button.addEventListener("click", () => this.choose(`L.data[${index}] = `));
      buttons.push(button);
    }
    const length = element("button", "practice-slot length");
    length.type = "button";
    length.append(element("code", "", "length"), element("span", "value", String(state.length)));
    length.addEventListener("click", () => this.choose("L.length = "));
    buttons.push(length);
    buttons.forEach((button, k) => (button.tabIndex = k === 0 ? 0 : -1));
    this.elements.slots.setAttribute("aria-label", w.slots);
    this.elements.slots.replaceChildren(...buttons);
  }

  choose(store) {
    const answer = this.elements.answer;
    answer.value = store;
    answer.focus();
    answer.setSelectionRange(store.length, store.length);
  }

  // The arrow keys move among the slots' buttons; Enter chooses one.
  moveAmongSlots(event) {
    const buttons = [...this.elements.slots.children];
    const at = buttons.indexOf(document.activeElement);
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (at < 0 || !step) return;
    event.preventDefault();
    const next = buttons[Math.max(0, Math.min(buttons.length - 1, at + step))];
    for (const button of buttons) button.tabIndex = button === next ? 0 : -1;
    next.focus();
  }

  answerStore(text) {
    const question = this.asked;
    if (!question || question.kind !== "store") return;
    const given = storeOf(text);
    const w = this.words();
    if (!given) {
      this.elements.feedback.textContent = w.unreadable;
      this.announce(w.unreadable);
      return;
    }
    const step = question.event;
    const right =
      given.field === step.field && given.index === step.index && given.value === step.value;
    this.answered(right, right ? w.right(storeWritten(step)) : w.wrongStore(...this.made(step)));
  }

  answerYesNo(yes) {
    const question = this.asked;
    if (!question || question.kind === "store") return;
    const outcome = this.outcomeOf(question.event);
    if (outcome === null) return; // the program has not gone on yet
    const w = this.words();
    const right = yes === outcome;
    const [, line, ints] = this.made(question.event);
    this.answered(right, right ? w.rightYesNo(outcome) : w.wrongYesNo(outcome, line, ints));
  }

  // Whether a loop's test lets the loop run again, or a guard refuses the
  // call: whether the call's next line is inside the body it decides on;
  // null while the program has not reached it.
  outcomeOf(event) {
    const [first, last] = event.probe.body;
    const events = this.call.events;
    for (let k = events.indexOf(event) + 1; k < events.length; ++k) {
      if (events[k].kind === "line") return events[k].line >= first && events[k].line <= last;
    }
    return this.call.ended ? false : null;
  }

  // What the program did at `event`, as said when the answer was wrong:
  // [the store as C++ (for a store), its line, its ints].
  made(event) {
    const [frame] = framesAt(event, this.functions);
    const ints = frame ? frame.locals.map((l) => `${l.name} = ${l.text}`).join(", ") : "";
    return [event.kind === "store" ? storeWritten(event) : "", event.line, ints];
  }

  answered(right, said) {
    const question = this.asked;
    this.answers.push({ question, right });
    this.elements.feedback.textContent = said;
    this.elements.feedback.dataset.right = String(right);
    this.result = said; // said with what comes next
    // The store itself, or the line after the test, is shown now.
    const event = question.event;
    this.stepper.showEvent(event.event + (question.kind === "store" ? 0 : 1), true);
    this.asked = null;
    this.advance();
  }

  showWaiting() {
    const w = this.words();
    this.elements.question.textContent = w.waiting;
    this.elements.form.hidden = true;
    this.elements.slots.hidden = true;
    this.elements.yesNo.hidden = true;
    this.say(w.waiting);
  }

  finish() {
    this.finished = true;
    this.elements.form.hidden = true;
    this.elements.slots.hidden = true;
    this.elements.yesNo.hidden = true;
    this.showScore();
    this.say(this.elements.question.textContent);
  }

  showScore() {
    const w = this.words();
    const right = this.answers.filter((a) => a.right).length;
    const total = this.answers.length;
    this.elements.question.textContent = total ? w.score(right, total) : w.nothingToAsk;
    const wrong = this.answers.filter((a) => !a.right);
    const list = element("ul", "practice-mistakes");
    for (const { question } of wrong) {
      const event = question.event;
      const item = element("li");
      const link = element("button", "link");
      link.type = "button";
      const what = question.kind === "store" ? storeWritten(event) : w.question[question.kind];
      link.append(element("code", "", what), w.atLine(event.line));
      link.addEventListener("click", () => {
        this.stop();
        this.stepper.showEvent(event.event, false, true);
      });
      item.append(link);
      list.append(item);
    }
    this.elements.score.replaceChildren(...(wrong.length ? [w.mistakes, list] : []));
  }
}
