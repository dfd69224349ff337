// Practice: the student does the program's job for one recorded call. Before
// each store the program worked out (not the elements of a batch, which the
// student typed), the stepper stops just before it, and the student says
// which slot is written and with what: by choosing the slot and typing the
// value, or by typing the store as C++ (`L.data[5] = 5`, `L.length = 7`).
// With the stepper's lines, each test of a loop and each guard is a
// question too, answered yes or no (a guard's names its condition). Each
// answer is checked against the program's own next step in the recording,
// and the practice goes on, right or wrong; a wrong one shows what the
// program did, its line and the ints that made it. At the end of the call,
// the score and the mistakes, each a way to its step; Try again; and for
// an exercise, the tries on this device.
//
// The score means the student did the work: while a question waits,
// nothing on the page shows its answer. The stepper stands before it, and
// the run holds back what tells more (run.practise): the console's lines
// the call wrote after that moment, its entry in the call log, the view's
// sentence on it, the lab's result of it; the lab's calls and a new run
// wait until practice is left. The focus follows the questions.
//
// The questions are read from the recording as it grows: where the next
// store waits for input not typed yet, practice waits for it too. Nothing
// the student answers reaches the program. Leaving gives the stepper back
// where it stood.
import { element } from "./element.js";
import { framesAt } from "./frames.js";
import { shownLanguage } from "./language.js";
import { storeWritten, worksOut } from "./operations.js";
import { isTheStore, judged, outcomeOf, questionOf } from "./scoring.js";
import { callOn } from "./rehearsal.js";
import { Exercise, Session, forgetLink, linkAddress } from "./share.js";
import { StepState } from "./step_state.js";
import { keepTry, triesOf } from "./tries.js";
import { MAX_WRITTEN, readStore } from "./written.js";

export class Practice {
  // elements: {section, start, heading, question, slots, form, answer,
  // yesNo, yes, no, feedback, score, tries, again, leave}; words(): the
  // practice's words; stepper: the Stepper it moves; announce(text): says
  // a text once; functions: the program's table of functions; tryAgain():
  // sets the exercise in the page's address up afresh, for its next try;
  // program: {table, encode}, what a run of the program takes, to make
  // the faulty versions' calls on the same list.
  constructor(elements, words, { stepper, announce, functions, tryAgain, program }) {
    this.elements = elements;
    this.words = words;
    this.stepper = stepper;
    this.announce = announce;
    this.functions = functions;
    this.tryAgain = tryAgain;
    this.program = program;
    stepper.addView(this);
    this.run = null;
    this.call = null; // the call practised, or null
    const e = elements;
    e.answer.maxLength = MAX_WRITTEN;
    e.start.addEventListener("click", () => {
      const call = this.callShown();
      if (call && this.asks(call)) this.start(call);
    });
    e.leave.addEventListener("click", () => this.leave());
    e.again.addEventListener("click", () => this.again());
    e.form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.answerStore(e.answer.value);
    });
    // The last answer's result goes once the next answer is under way.
    e.answer.addEventListener("input", () => this.clearFeedback());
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

  // The call the stepper shows: the call of the step on screen (for a
  // driver's line, the call it makes); while the stepper follows the run,
  // the latest call that asks something, or may yet.
  callShown() {
    const calls = this.run ? this.run.recorder.calls : [];
    if (this.stepper.following) {
      return calls.findLast((call) => this.asks(call)) ?? calls.at(-1) ?? null;
    }
    const event = this.stepper.event();
    if (!event) return null;
    return event.call ?? calls.find((call) => call.caller === event) ?? null;
  }

  // Whether `call` asks something, or may yet: a call under way may.
  asks(call) {
    const byLine = this.stepper.by === "line";
    return !call.ended || call.events.some((event) => questionOf(event, byLine));
  }

  // Practise `call` from its start. `focus`: take the focus to its first
  // question, and bring the question into view; `exercise`: {exercise,
  // attempt}, where the call is an exercise's try.
  start(call, { focus = true, exercise = null } = {}) {
    if (!call) return;
    const stepper = this.stepper;
    this.returnTo = this.call
      ? this.returnTo
      : { by: stepper.by, at: stepper.at, following: stepper.following };
    this.stop(false);
    this.call = call;
    this.exercise = exercise;
    this.byLine = stepper.by === "line";
    this.next = 0; // the place in the call's events of the next to look at
    this.asked = null; // the question on screen
    this.answers = []; // {question, right}
    this.result = ""; // the last answer's result, not said yet
    const e = this.elements;
    e.section.hidden = false;
    stepper.elements.section.dataset.practice = "";
    e.heading.textContent = this.words().heading(call.label);
    e.score.replaceChildren();
    e.tries.textContent = "";
    e.again.hidden = true;
    this.clearFeedback();
    this.versions = this.versionsOf(call);
    this.advance();
    if (focus) {
      this.focusQuestion();
      this.bringIntoView();
    }
  }

  // Back to the stepper, where it stood; an exercise goes from the page's
  // address, so that a reload does not set it up again.
  leave() {
    if (!this.call) return;
    const { by, at, following } = this.returnTo;
    this.forgetExercise();
    this.stop();
    if (following) {
      this.stepper.stepBy(by);
      this.stepper.follow();
    } else {
      this.stepper.stepBy(by, at);
    }
    this.update();
    this.elements.start.focus();
  }

  // The same call again; an exercise is set up afresh, with the list of
  // its next try.
  again() {
    if (!this.call) return;
    if (this.exercise) this.tryAgain();
    else this.start(this.call);
  }

  // The recording grew: a question that waited for it may be asked now.
  recorded() {
    if (this.call && !this.asked && !this.finished) this.advance();
  }

  // The stepper moved (a view of its step): the start names the call of
  // the step on screen.
  showStep() {
    if (!this.call) this.update();
  }

  // An exercise's link is replayed: its call, the last, is practised.
  replayed(run, outcome) {
    if (!outcome.replayed || !run.replay.exercise || run.replay.exercise.hunt) return;
    const { exercise, attempt } = run.replay;
    this.start(run.recorder.calls.at(-1), { exercise: { exercise, attempt } });
  }

  relabel() {
    this.update();
    this.elements.answer.placeholder = this.words().placeholder;
    if (!this.call) return;
    this.elements.heading.textContent = this.words().heading(this.call.label);
    if (this.asked) this.showQuestion();
    if (this.finished) this.showScore();
  }

  // The start names the call it would practise, or says that it asks
  // nothing, and then does not start.
  update() {
    const w = this.words();
    const call = this.callShown();
    const asks = Boolean(call) && this.asks(call);
    const start = this.elements.start;
    const label = !call ? w.start : asks ? w.startCall(call.label) : w.nothing(call.label);
    // Written only where it changed: the stepper tells every step.
    if (start.textContent !== label) start.textContent = label;
    if (start.getAttribute("aria-disabled") !== String(!asks)) {
      start.setAttribute("aria-disabled", String(!asks));
    }
  }

  // --- inside ---

  // `told`: the run hears that practice ended.
  stop(told = true) {
    this.call = null;
    this.asked = null;
    this.finished = false;
    this.elements.section.hidden = true;
    delete this.stepper.elements.section.dataset.practice;
    if (told) this.run?.practise(null);
  }

  // The next question, where the recording has it; or the score, once the
  // call has ended; or a wait for the program.
  advance() {
    const call = this.call;
    this.asked = null;
    while (this.next < call.events.length) {
      const question = questionOf(call.events[this.next++], this.byLine);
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
    // Stopped just before the store; at the test itself, about to run.
    const moment = question.event.event - (question.kind === "store" ? 1 : 0);
    this.stepper.showEvent(moment);
    this.run.practise({ call: this.call, moment, asking: true });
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
    e.question.textContent =
      question.kind === "guard"
        ? w.guard(question.event.probe.condition)
        : w.question[question.kind];
    const store = question.kind === "store";
    e.form.hidden = !store;
    e.slots.hidden = !store;
    e.yesNo.hidden = store;
    if (store) {
      e.answer.value = "";
      this.drawSlots();
    }
  }

  // The control that answers the question on screen: the answer field for
  // a store (the slots stand before it), Yes for a test or a guard; at the
  // score, Try again.
  focusQuestion() {
    const e = this.elements;
    const control = this.asked ? (this.asked.kind === "store" ? e.answer : e.yes) : e.again;
    if (!control.hidden) control.focus({ preventScroll: true });
  }

  // The question, the slots and the ways to answer wholly on the screen.
  bringIntoView() {
    const e = this.elements;
    const top = e.heading.getBoundingClientRect().top;
    const bottom = Math.max(
      e.form.getBoundingClientRect().bottom,
      e.yesNo.getBoundingClientRect().bottom,
    );
    if (top < 0 || bottom > innerHeight) e.heading.scrollIntoView({ block: "start" });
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
    this.clearFeedback();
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
    const given = readStore(text);
    const w = this.words();
    if (given.refused) {
      const said = w.refused[given.refused](given.number);
      this.showFeedback(said, null);
      this.announce(said);
      return;
    }
    const step = question.event;
    const right = judged(question, this.call, text);
    let said = right ? w.right(storeWritten(step)) : w.wrongStore(...this.made(step));
    const version = right ? null : this.versionWriting(given);
    if (version) {
      const { name, what } = version.fault.words[shownLanguage()];
      said += w.misconception(name, what, version.list.join(" "));
    }
    this.answered(right, given.read ? said + w.readAs(given.read) : said, text);
    if (version) this.elements.feedback.append(" ", this.steppingLink(version));
  }

  // The faulty versions' calls of InsertList made on the list as it was
  // before `call`, with the same ints, in runs that nobody sees: each
  // {fault, call, list} once the program has made it; none for another
  // operation, or a call that stored nothing.
  versionsOf(call) {
    const versions = [];
    const first = call.steps[0];
    if (call.fault || !first) return versions;
    const faults = this.program.table.faults.filter((f) => f.of === call.name);
    const before = new StepState(this.stepper.state.capacity);
    before.moveTo(this.run.recorder.steps, first.number - 1, null, false);
    const list = [...before.values.subarray(0, before.length)];
    for (const fault of faults) {
      callOn(list, [fault.function, ...call.args], this.program).then((made) => {
        if (made) versions.push({ fault, list: made.list, call: made.call, before: list });
      });
    }
    return versions;
  }

  // The faulty version whose store at this question's place (among the
  // call's stores to work out) is the one the student wrote, if one is.
  versionWriting(given) {
    const place = this.answers.filter((a) => a.question.kind === "store").length;
    return (
      this.versions.find(({ call }) => {
        const store = call.steps.filter(worksOut)[place];
        return store && isTheStore(given, store);
      }) ?? null
    );
  }

  // An exercise left goes from the page's address, but for one of a set,
  // which the set's link stays there for.
  forgetExercise() {
    if (this.exercise && !this.run.replay?.inSet) forgetLink();
  }

  // A link, to a new tab, to step through a faulty version's call.
  steppingLink(version) {
    const actions = new Exercise({ list: version.before }, [
      version.fault.function,
      ...this.call.args,
    ]).session(1).actions;
    const link = element("a", "", this.words().stepThatVersion);
    link.href = new Session(actions).link(linkAddress().address, 0, "line");
    link.target = "_blank";
    return link;
  }

  answerYesNo(yes) {
    const question = this.asked;
    if (!question || question.kind === "store") return;
    const outcome = outcomeOf(this.call, question.event);
    if (outcome === null) return; // the program has not gone on yet
    const w = this.words();
    const right = judged(question, this.call, yes);
    const [, line, ints] = this.made(question.event);
    this.answered(right, right ? w.rightYesNo(outcome) : w.wrongYesNo(outcome, line, ints), yes);
  }

  // What the program did at `event`, as said when the answer was wrong:
  // [the store as C++ (for a store), its line, its ints].
  made(event) {
    const [frame] = framesAt(event, this.functions);
    const ints = frame ? frame.locals.map((l) => `${l.name} = ${l.text}`).join(", ") : "";
    return [event.kind === "store" ? storeWritten(event) : "", event.line, ints];
  }

  // `given`: the answer as the student gave it (the store as written, or
  // yes or no), which a result code carries.
  answered(right, said, given) {
    const question = this.asked;
    this.answers.push({ question, right, given });
    this.showFeedback(said, right);
    this.result = said; // said with what comes next
    // The store itself, or the line after the test, is shown now.
    const event = question.event;
    this.stepper.showEvent(event.event + (question.kind === "store" ? 0 : 1), true);
    this.asked = null;
    this.advance();
    this.focusQuestion();
  }

  showFeedback(text, right) {
    const feedback = this.elements.feedback;
    feedback.textContent = text;
    if (right === null) delete feedback.dataset.right;
    else feedback.dataset.right = String(right);
  }

  clearFeedback() {
    this.showFeedback("", null);
  }

  // Nothing to ask until the student types the input the call reads: what
  // it wrote so far is in view.
  showWaiting() {
    const w = this.words();
    this.run.practise({ call: this.call, moment: Infinity, asking: true });
    this.elements.question.textContent = w.waiting;
    this.elements.form.hidden = true;
    this.elements.slots.hidden = true;
    this.elements.yesNo.hidden = true;
    this.say(w.waiting);
  }

  finish() {
    this.finished = true;
    const e = this.elements;
    e.form.hidden = true;
    e.slots.hidden = true;
    e.yesNo.hidden = true;
    e.again.hidden = false;
    if (this.exercise) {
      const { exercise, attempt } = this.exercise;
      const right = this.answers.filter((a) => a.right).length;
      const total = this.answers.length;
      keepTry(exercise.key(), { attempt, right, total });
      this.run.report({ right, total, answers: this.answers.map((a) => a.given) });
    }
    this.run.practise({ call: this.call, moment: Infinity, asking: false });
    this.showScore();
    this.say(e.question.textContent);
  }

  showScore() {
    const w = this.words();
    const right = this.answers.filter((a) => a.right).length;
    const total = this.answers.length;
    this.elements.question.textContent = total ? w.score(right, total) : w.nothingToAsk;
    const tries = this.exercise ? triesOf(this.exercise.exercise.key()) : [];
    this.elements.tries.textContent = tries.length ? w.tries(tries.reverse()) : "";
    const wrong = this.answers.filter((a) => !a.right);
    const list = element("ul", "practice-mistakes");
    for (const { question } of wrong) {
      const event = question.event;
      const item = element("li");
      const link = element("button", "link");
      link.type = "button";
      const what = question.kind === "store" ? storeWritten(event) : this.asking(question);
      link.append(element("code", "", what), w.atLine(event.line));
      link.addEventListener("click", () => this.leaveFor(event));
      item.append(link);
      list.append(item);
    }
    this.elements.score.replaceChildren(...(wrong.length ? [w.mistakes, list] : []));
  }

  // What a yes-or-no question asked, as the mistakes list it.
  asking(question) {
    const w = this.words();
    return question.kind === "guard" ? question.event.probe.condition : w.question.test;
  }

  // A mistake leads to its step: practice ends there.
  leaveFor(event) {
    this.forgetExercise();
    this.stop();
    this.stepper.showEvent(event.event, false, true);
    this.update();
  }
}
