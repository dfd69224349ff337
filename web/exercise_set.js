// A set of exercises a teacher sets in one link (share.js's ExerciseSet),
// worked through in order: each in a run of its own, replayed as a single
// exercise's link is, its score kept as practice or the hunt reports it
// (run.report), 下一道 (Next) to the next, and at the end each one's score,
// the total, and 交回结果 (Hand in): a result code to copy and send
// through the course's own channel, which the teacher's page scores again
// (class_results.js). With a list for each student, the student's number
// comes first, and each list is drawn from it; the number and the lists
// are shown, so that the student can tell the teacher what was asked.
import { element } from "./element.js";
import { callLabel } from "./operations.js";
import { resultCode } from "./share.js";

// The most characters of a student's number.
const NUMBER_LENGTH = 32;

export class ExerciseSetPanel {
  // elements: {section, heading, numberForm, number, lists, scores, next,
  // handIn, code}; words(): the set's words; startSession(session): starts
  // a run replaying `session`; announce(text): says a text once.
  constructor(elements, words, { startSession, announce }) {
    this.elements = elements;
    this.words = words;
    this.startSession = startSession;
    this.announce = announce;
    this.set = null;
    const e = elements;
    e.number.maxLength = NUMBER_LENGTH;
    e.numberForm.addEventListener("submit", (event) => {
      event.preventDefault();
      this.takeNumber();
    });
    e.next.addEventListener("click", () => this.startExercise(this.position + 1));
    e.handIn.addEventListener("click", () => this.handIn());
  }

  // Whether a set is being worked through.
  get active() {
    return this.set !== null;
  }

  // A set's link was opened: its first exercise, or first the number.
  open(set) {
    this.set = set;
    this.number = "";
    this.position = 0;
    this.results = [];
    const e = this.elements;
    e.section.hidden = false;
    e.code.hidden = true;
    e.code.value = "";
    e.numberForm.hidden = !set.perStudent;
    this.draw();
    if (set.perStudent) e.number.focus();
    else this.startExercise(0);
  }

  // Another link, not of the set, was opened.
  close() {
    this.set = null;
    this.elements.section.hidden = true;
  }

  // The exercise under way again, from its start (Try again).
  again() {
    this.startExercise(this.position);
  }

  // Practice or the hunt reports the score of the set's exercise under way.
  reported(run, report) {
    if (!this.active || run.replay?.inSet?.position !== this.position) return;
    this.results[this.position] = report;
    this.draw();
  }

  relabel() {
    this.elements.code.setAttribute("aria-label", this.words().code);
    if (this.active) this.draw();
  }

  // --- inside ---

  takeNumber() {
    const number = this.elements.number.value.trim();
    if (!number || /[\p{C}]/u.test(number)) {
      this.announce(this.words().invalidNumber);
      this.elements.number.focus();
      return;
    }
    this.number = number;
    this.elements.numberForm.hidden = true;
    this.startExercise(0);
  }

  startExercise(k) {
    this.position = k;
    this.elements.code.hidden = true;
    const session = this.set.exerciseFor(k, this.number).session(1);
    session.inSet = { position: k };
    this.draw();
    this.startSession(session);
  }

  // What an exercise of the set asks, as its list of the scores names it.
  label(exercise) {
    const [name, ...args] = exercise.call ?? [];
    return exercise.hunt ? this.words().hunt : callLabel(name, args);
  }

  draw() {
    const w = this.words();
    const e = this.elements;
    const { exercises } = this.set;
    e.heading.textContent = w.heading(this.position + 1, exercises.length);
    e.lists.textContent = this.number
      ? w.lists(
          this.number,
          exercises.map((x, k) => this.set.exerciseFor(k, this.number).list.join(" ")),
        )
      : "";
    e.scores.replaceChildren(
      ...exercises.map((x, k) => {
        const done = this.results[k];
        const item = element("li", k === this.position ? "current" : "");
        item.append(element("code", "", this.label(x)), " ");
        item.append(done ? w.score(done.right, done.total) : w.notYet);
        return item;
      }),
    );
    const done = this.results.filter(Boolean);
    const last = this.position === exercises.length - 1;
    e.next.hidden = last || !this.results[this.position];
    e.handIn.hidden = done.length < exercises.length;
    if (!e.handIn.hidden) {
      const right = done.reduce((sum, r) => sum + r.right, 0);
      const total = done.reduce((sum, r) => sum + r.total, 0);
      e.scores.append(element("li", "total", w.total(right, total)));
    }
  }

  // The result code: the set, the number, each exercise's answers as given
  // and the score the page gave them.
  async handIn() {
    const code = resultCode({
      x: this.set.data(),
      u: this.number,
      a: this.results.map((r) => r.answers),
      s: this.results.map((r) => [r.right, r.total]),
    });
    const e = this.elements;
    e.code.value = code;
    e.code.hidden = false;
    e.code.select();
    try {
      await navigator.clipboard.writeText(code);
      this.announce(this.words().copied);
    } catch {
      this.announce(this.words().shown);
    }
  }
}
