// A student's own code beside the program's, from a link that scripts/check
// gives for a case that failed (share.js's StudentCheck): once the program
// has run the case as the lab would, its stores and the student's, side by
// side in order, the first that differs marked, and the student's source,
// each of their stores beside the line that made it. The stepper stands at
// the program's store where they first differ. The source is the link's
// text, shown as text: nothing of it is run or read as markup.
import { element } from "./element.js";
import { storeWritten } from "./operations.js";

export class StudentCode {
  // elements: {section, heading, summary, stores, source, sourceHeading};
  // words(): the part's words; stepper: the page's, moved to the
  // difference; announce(text): says a text once.
  constructor(elements, words, { stepper, announce }) {
    this.elements = elements;
    this.words = words;
    this.stepper = stepper;
    this.announce = announce;
    this.shown = null; // {check, steps, capacity} while a check is shown
  }

  begin() {
    this.shown = null;
    this.elements.section.hidden = true;
  }

  replayed(run, outcome) {
    const check = run.replay?.check;
    if (!outcome.replayed || !check) return;
    const call = run.recorder.calls.at(-1);
    this.shown = { check, steps: call ? call.steps : [], capacity: run.record.capacity };
    this.elements.section.hidden = false;
    this.draw();
    const first = this.firstDifference();
    const step = this.shown.steps[Math.min(first, this.shown.steps.length - 1)];
    if (step) {
      this.stepper.stepBy("store");
      this.stepper.go(step.number);
    }
    this.elements.heading.scrollIntoView({ block: "start" });
    // The student's line where the stores first differ, in view in its list.
    const source = this.elements.source;
    const line = source.querySelector(".first-difference")?.parentElement;
    if (line) source.scrollTop = line.offsetTop - source.clientHeight / 3;
    this.announce(this.elements.summary.textContent);
  }

  relabel() {
    if (this.shown) this.draw();
  }

  // --- inside ---

  // The student's store as the code names it: a slot past data is length,
  // and past that, outside the record.
  named(store) {
    const { capacity } = this.shown;
    if (store.slot < capacity) return `L.data[${store.slot}] = ${store.value}`;
    if (store.slot === capacity) return `L.length = ${store.value}`;
    return this.words().pastRecord(store.slot, store.value);
  }

  same(step, store) {
    const slot = step.field === "length" ? this.shown.capacity : step.index;
    return store.slot === slot && store.value === step.value;
  }

  // The index of the first pair that differs (the count of stores where
  // none does).
  firstDifference() {
    const { steps, check } = this.shown;
    const count = Math.max(steps.length, check.stores.length);
    for (let k = 0; k < count; ++k) {
      if (!steps[k] || !check.stores[k] || !this.same(steps[k], check.stores[k])) return k;
    }
    return count;
  }

  draw() {
    const w = this.words();
    const e = this.elements;
    const { steps, check } = this.shown;
    const first = this.firstDifference();
    const differs = first < Math.max(steps.length, check.stores.length);
    const program = steps[first];
    const student = check.stores[first];
    e.summary.textContent = differs
      ? w.differs(
          check.label,
          first + 1,
          program ? storeWritten(program) : null,
          student ? this.named(student) : null,
          student?.line,
        )
      : w.same(check.label);
    e.stores.replaceChildren(this.table(first));
    e.sourceHeading.textContent = w.source(check.name);
    e.source.replaceChildren(...this.sourceLines(first));
  }

  table(first) {
    const w = this.words();
    const { steps, check } = this.shown;
    const table = element("table", "student-stores");
    table.append(element("caption", "", w.caption));
    const head = element("tr");
    for (const text of ["#", w.program, w.yours(this.shown.check.name)]) {
      const cell = element("th", "", text);
      cell.scope = "col";
      head.append(cell);
    }
    table.append(element("thead"));
    table.tHead.append(head);
    const body = element("tbody");
    for (let k = 0; k < Math.max(steps.length, check.stores.length); ++k) {
      const row = element("tr", k === first ? "first-difference" : "");
      const step = steps[k];
      const store = check.stores[k];
      row.append(
        element("td", "", String(k + 1)),
        element("td", "", step ? w.atLine(storeWritten(step), step.line) : w.none),
        element("td", "", store ? w.atLine(this.named(store), store.line) : w.none),
      );
      if (k === first) row.cells[0].append(element("span", "difference-mark", ` ${w.mark}`));
      body.append(row);
    }
    table.append(body);
    return table;
  }

  // The student's source, a line each, with the stores each line made.
  sourceLines(first) {
    const { check } = this.shown;
    return check.source.split(/\r?\n/).map((text, k) => {
      const item = element("li");
      item.append(element("code", "", text));
      check.stores.forEach((store, n) => {
        if (store.line !== k + 1) return;
        const note = element("span", n === first ? "line-store first-difference" : "line-store");
        note.textContent = `#${n + 1} ${this.named(store)}`;
        item.append(note);
      });
      return item;
    });
  }
}
