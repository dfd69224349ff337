// The teacher's form that sets an exercise: a list and a call, checked as
// the lab checks a call's arguments (the list's elements ints, the call one
// of the program's operations with its number of int arguments), made into
// an exercise link (share.js), shown and copied.
import { INT_MAX, INT_MIN, intOf } from "./operations.js";
import { LinkBox } from "./link_box.js";
import { Exercise, linkAddress } from "./share.js";

// A call as C++ writes it: `InsertList(L, 2, 7)`.
const CALL = /^\s*([A-Za-z_]\w*)\s*\(\s*L\s*((?:,[^,()]*)*)\)\s*;?\s*$/;

export class ExerciseForm {
  // elements: {form, list, call, link, note}; words(): the exercise's
  // words; by(): the stepper's kind of step; announce(text): says it once.
  constructor(elements, words, { by, announce }) {
    this.elements = elements;
    this.by = by;
    this.run = null;
    this.box = new LinkBox({ field: elements.link, note: elements.note }, words, announce);
    elements.form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.make();
    });
  }

  begin(run) {
    this.run = run;
  }

  relabel() {
    this.box.relabel();
  }

  // --- inside ---

  make() {
    const e = this.elements;
    const texts = e.list.value.trim() === "" ? [] : e.list.value.trim().split(/\s+/);
    const list = texts.map(intOf);
    const limit = this.run?.record?.batchLimit ?? 0;
    if (list.includes(null) || list.length > limit) {
      return this.refuse(e.list, "badList", limit, INT_MIN, INT_MAX);
    }
    const call = this.callOf(e.call.value);
    if (!call) return this.refuse(e.call, "badCall");
    const { address, local } = linkAddress();
    const link = new Exercise(list, call, this.by()).link(address);
    if (link === null) return this.refuse(e.list, "tooLong");
    e.list.removeAttribute("aria-invalid");
    e.call.removeAttribute("aria-invalid");
    this.box.show(link, local);
  }

  // [name, ...args] of a call of one of the program's operations, or null.
  callOf(text) {
    const found = CALL.exec(text);
    const operations = this.run?.port.operations ?? [];
    const operation = found && operations.find((o) => o.name === found[1]);
    if (!operation) return null;
    const args = found[2] === "" ? [] : found[2].slice(1).split(",").map(intOf);
    if (args.includes(null) || args.length !== operation.parameters.length) return null;
    return [operation.name, ...args];
  }

  refuse(field, name, ...args) {
    field.setAttribute("aria-invalid", "true");
    field.focus();
    this.box.refuse(name, ...args);
  }
}
