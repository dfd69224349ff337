// The teacher's form that sets an exercise: a list and a call, checked as
// the lab checks a call's arguments (the list's elements ints, no more of
// them than a batch takes; the call written as C++, one of the program's
// operations with its number of int arguments), then tried on the program
// itself, unseen (rehearsal.js), so that the form says beforehand where the
// program will refuse the call on that list, and why, in the program's own
// terms, and where the call has nothing to ask; the teacher may make the
// link all the same. The link carries the list, or, with "a new list each
// try", its length and a seed, and the form shows the first tries' lists
// (share.js). An exercise may instead have the student find the fault of
// one of the program's faulty versions of InsertList, chosen here or left
// to the page (fault_hunt.js). 再加一道 (Add another) keeps the exercise
// made so far, for a set of them in one link (exercise_set.js), which may
// give each student a list of their own. It is shown and copied.
import { drawnRange } from "./draw.js";
import { element } from "./element.js";
import { framesAt } from "./frames.js";
import { LinkBox } from "./link_box.js";
import { shownLanguage } from "./language.js";
import { INT_MAX, INT_MIN, callLabel, intOf } from "./operations.js";
import { outcomeOf, questionsOf } from "./scoring.js";
import { rehearse } from "./rehearsal.js";
import { Exercise, ExerciseSet, MOST_IN_A_SET, linkAddress } from "./share.js";
import { readCall } from "./written.js";

// The tries whose lists the form shows, for a new list each try.
const TRIES_SHOWN = 3;

export class ExerciseForm {
  // elements: {form, list, call, newList, fault, findsFault, perStudent,
  // add, setNote, link, note};
  // words(): the
  // exercise's words; by(): the stepper's kind of step; announce(text):
  // says it once; program: {table, encode}, what a run of the program
  // takes, to try the call on.
  constructor(elements, words, { by, announce, program }) {
    this.elements = elements;
    this.words = words;
    this.by = by;
    this.program = program;
    this.faults = program.table.faults;
    this.run = null;
    this.making = 0; // the latest make, which a slower one before it gives way to
    this.set = []; // the exercises added so far, for a set's link
    this.box = new LinkBox({ field: elements.link, note: elements.note }, words, announce);
    elements.form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.make();
    });
    elements.add.addEventListener("click", () => this.add());
  }

  begin(run) {
    this.run = run;
  }

  // The box's note, and the faults to choose from, named for what they do
  // wrong, in the language shown.
  relabel() {
    this.box.relabel();
    this.drawSet();
    const select = this.elements.fault;
    const chosen = select.value;
    const language = shownLanguage();
    const options = [
      ...this.faults.map((f) => [f.id, f.words[language].name]),
      ["", this.words().anyFault],
    ];
    select.replaceChildren(
      ...options.map(([id, name]) => {
        const option = element("option", "", name);
        option.value = id;
        return option;
      }),
    );
    select.value = chosen;
  }

  // --- inside ---

  // The exercise the fields say, or null where they are refused (and say
  // why). `seed`, `pick`: where the exercise draws its lists, and which
  // fault any fault is.
  exerciseOfFields(seed, pick) {
    const e = this.elements;
    const texts = e.list.value.trim() === "" ? [] : e.list.value.trim().split(/\s+/);
    const list = texts.map(intOf);
    const limit = this.run?.record?.batchLimit ?? 0;
    if (list.includes(null) || list.length > limit) {
      this.refuse(e.list, "badList", limit, INT_MIN, INT_MAX);
      return null;
    }
    const lists = e.newList.checked ? { length: list.length, seed } : { list };
    e.list.removeAttribute("aria-invalid");
    if (e.findsFault.checked) {
      // Any fault: the page picks one now, for whoever opens the link.
      const fault = e.fault.value || this.faults[pick % this.faults.length].id;
      return new Exercise(lists, null, this.by(), { fault, tries: [], picks: [] });
    }
    const call = this.callOf(e.call.value);
    if (call.refused) {
      this.refuse(e.call, call.refused, call.number);
      return null;
    }
    e.call.removeAttribute("aria-invalid");
    return new Exercise(lists, call, this.by());
  }

  // 再加一道 (Add another): the exercise goes into the set, and the fields
  // are cleared for the next.
  add() {
    const [seed, pick] = crypto.getRandomValues(new Uint32Array(2));
    if (this.set.length >= MOST_IN_A_SET - 1) {
      this.box.refuse("setFull", MOST_IN_A_SET);
      return;
    }
    const exercise = this.exerciseOfFields(seed, pick);
    if (!exercise) return;
    this.set.push(exercise);
    this.elements.list.value = "";
    this.elements.call.value = "";
    this.elements.list.focus();
    this.drawSet();
  }

  drawSet() {
    const labels = this.set.map((x) => {
      const [name, ...args] = x.call ?? [];
      return x.hunt ? this.words().huntLabel : callLabel(name, args);
    });
    this.elements.setNote.textContent = labels.length ? this.words().inTheSet(labels) : "";
  }

  async make() {
    const e = this.elements;
    const [seed, pick, students] = crypto.getRandomValues(new Uint32Array(3));
    const exercise = this.exerciseOfFields(seed, pick);
    if (!exercise) return;
    const { address, local } = linkAddress();
    if (this.set.length || e.perStudent.checked) {
      // A set: the exercises made so far and this one; with a list for each
      // student, each gives its length, and the set the seed.
      const exercises = [...this.set, exercise].map((x) =>
        e.perStudent.checked
          ? new Exercise({ length: x.length, seed: null }, x.call, x.by, x.hunt)
          : x,
      );
      const set = new ExerciseSet(exercises, e.perStudent.checked ? students : null);
      const link = set.link(address);
      if (link === null) return this.refuse(e.list, "tooLong");
      this.box.show(link, local, () => this.words().setLink(exercises.length));
      return;
    }
    const link = exercise.link(address);
    if (link === null) return this.refuse(e.list, "tooLong");
    if (exercise.hunt) {
      this.box.show(link, local, () => this.checkedText(exercise, { asks: true, refusal: null }));
      return;
    }
    const making = ++this.making;
    const checked = await this.check(exercise);
    if (making !== this.making) return;
    this.box.show(link, local, () => this.checkedText(exercise, checked));
  }

  // [name, ...args] of a call of one of the program's operations, or
  // {refused, number}: "badCall", or "octal" with the number.
  callOf(text) {
    const read = readCall(text);
    if (read.refused === "octal") return read;
    const operations = this.run?.port.operations ?? [];
    const operation = !read.refused && operations.find((o) => o.name === read.name && !o.fault);
    if (!operation || read.args.length !== operation.parameters.length) {
      return { refused: "badCall" };
    }
    return [operation.name, ...read.args];
  }

  // What the program makes of the exercise's first try: {refusal: the
  // guard that refuses the call, with its line and ints, or null; asks:
  // whether it has a question}, or null where it could not be tried.
  async check(exercise) {
    const { run, outcome } = await rehearse(exercise.session(1), this.program);
    const call = run.recorder.calls.at(-1);
    if (!outcome.replayed || !call) return null;
    const guard = call.events.find(
      (event) => event.kind === "line" && event.probe.kind === "guard" && outcomeOf(call, event),
    );
    const refusal = guard
      ? {
          line: guard.line,
          condition: guard.probe.condition,
          ints: framesAt(guard, this.program.table.functions)[0].locals,
          length: call.lengthBefore,
        }
      : null;
    return { refusal, asks: questionsOf(call, exercise.by === "line").length > 0 };
  }

  // The check's warnings, and the lists of the first tries where each draws
  // its own, in the language shown.
  checkedText(exercise, checked) {
    const w = this.words();
    const said = exercise.hunt ? [w.hunted] : [];
    if (checked === null) said.push(w.notChecked);
    if (checked?.refusal) {
      const { line, condition, ints, length } = checked.refusal;
      const named = [...ints.map((i) => `${i.name} = ${i.text}`), `L.length = ${length}`];
      said.push(w.refused(line, condition, named.join(", ")));
    }
    if (checked && !checked.asks) said.push(w.nothingToAsk);
    if (exercise.seed !== null) {
      const [low, high] = drawnRange(exercise.length);
      const lists = [];
      for (let attempt = 1; attempt <= TRIES_SHOWN; ++attempt) {
        lists.push(exercise.listOf(attempt));
      }
      said.push(w.drawn(exercise.length, low, high, lists));
    }
    return said.join(" ");
  }

  refuse(field, name, ...args) {
    field.setAttribute("aria-invalid", "true");
    field.focus();
    this.box.refuse(name, ...args);
  }
}
