// Find the fault: an exercise's list, set up by the program, and one of its
// faulty versions of InsertList (faulty_versions.py), unnamed. The student
// gives the call's ints and tries them: each try makes the real InsertList
// and the faulty version on the same list, each in a run of the program
// that nobody sees (rehearsal.js), and shows both lists after the call and
// both calls' stores, the same or not, as the two recordings say. Once an
// input shows the fault, the version's source stands in the real one's
// place, and the student picks the line that is wrong; the page then names
// the fault, and offers to step through both calls. The tries and the
// lines picked go into a link the student can share back; opened, it tries
// them again.
import { element } from "./element.js";
import { shownLanguage } from "./language.js";
import { LinkBox } from "./link_box.js";
import { intOf, storeWritten } from "./operations.js";
import { callOn } from "./rehearsal.js";
import { Exercise, Session, linkAddress } from "./share.js";

export class FaultHunt {
  // elements: {section, heading, intro, form, index, e, note, tries, lines,
  // source, feedback, found, link, linkNote, copy}; words(): the hunt's
  // words; program: {table, encode}, what a run takes; announce(text):
  // says a text once.
  constructor(elements, words, { program, announce }) {
    this.elements = elements;
    this.words = words;
    this.program = program;
    this.announce = announce;
    this.box = new LinkBox({ field: elements.link, note: elements.linkNote }, words, announce);
    this.exercise = null;
    elements.form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.tryTyped();
    });
    elements.copy.addEventListener("click", () => this.copyLink());
  }

  begin() {
    this.exercise = null;
    this.elements.section.hidden = true;
  }

  // An exercise's link that finds a fault is replayed: its list is set up.
  async replayed(run, outcome) {
    const exercise = run.replay?.exercise;
    if (!outcome.replayed || !exercise?.hunt) return;
    const fault = this.program.table.faults.find((f) => f.id === exercise.hunt.fault);
    if (!fault) return;
    this.run = run;
    this.exercise = exercise;
    this.list = run.replay.list;
    this.fault = fault;
    this.tries = [];
    this.picks = [];
    const e = this.elements;
    e.section.hidden = false;
    e.tries.replaceChildren();
    e.lines.hidden = true;
    e.found.hidden = true;
    e.feedback.textContent = "";
    this.relabel();
    e.heading.scrollIntoView({ block: "start" });
    e.index.focus({ preventScroll: true });
    // What the shared link carries is tried again, in order.
    for (const [index, value] of exercise.hunt.tries) await this.attempt(index, value);
    for (const line of exercise.hunt.picks) this.pick(line);
  }

  relabel() {
    this.box.relabel();
    if (!this.exercise) return;
    const w = this.words();
    this.elements.intro.textContent = w.intro(this.list.join(" ") || w.empty);
    this.drawTries();
    this.drawFeedback();
  }

  // --- inside ---

  async tryTyped() {
    const e = this.elements;
    const [index, value] = [intOf(e.index.value), intOf(e.e.value)];
    e.note.textContent = index === null || value === null ? this.words().invalid : "";
    if (e.note.textContent) {
      this.announce(e.note.textContent);
      return;
    }
    const tried = await this.attempt(index, value);
    if (tried) this.announce(this.words().said(tried.same));
  }

  // Makes the real call and the faulty one on the list: the try, or null
  // where the program did not get to one of them.
  async attempt(index, value) {
    const [real, faulty] = await Promise.all([
      callOn(this.list, [this.fault.of, index, value], this.program),
      callOn(this.list, [this.fault.function, index, value], this.program),
    ]);
    if (!real || !faulty) {
      this.elements.note.textContent = this.words().notRun;
      return null;
    }
    const stores = (made) => made.call.steps.map(storeWritten);
    const same =
      stores(real).join() === stores(faulty).join() && real.call.result === faulty.call.result;
    const tried = { index, value, real, faulty, same };
    this.tries.push(tried);
    this.drawTries();
    if (!same && this.elements.lines.hidden) this.showLines();
    return tried;
  }

  drawTries() {
    const w = this.words();
    this.elements.tries.replaceChildren(
      ...this.tries.map(({ index, value, real, faulty, same }) => {
        const item = element("li", same ? "same" : "different");
        item.append(element("code", "", `${this.fault.of}(L, ${index}, ${value})`), " ");
        item.append(element("strong", "", same ? w.same : w.different));
        for (const [whose, made] of [
          [w.real, real],
          [w.faulty, faulty],
        ]) {
          const line = element("p", "hunt-made");
          line.append(
            `${whose}: `,
            element("code", "", made.call.steps.map(storeWritten).join("; ")),
          );
          line.append(` ${w.after(made.list.join(" ") || w.empty)}`);
          item.append(line);
        }
        return item;
      }),
    );
  }

  // The faulty version's lines of InsertList, each a button to pick.
  showLines() {
    const e = this.elements;
    const { first, text } = this.program.table.sources.find((s) => s.fault === this.fault.id);
    e.source.replaceChildren(
      ...text.split("\n").map((text, k) => {
        const button = element("button", "hunt-line");
        button.type = "button";
        button.dataset.line = String(first + k);
        button.append(element("span", "number", String(first + k)), element("code", "", text));
        button.addEventListener("click", () => this.pick(first + k));
        return button;
      }),
    );
    e.lines.hidden = false;
  }

  // A line picked; once it is the wrong one, the hunt's score: found, in
  // as many picks as it took.
  pick(line) {
    if (this.elements.lines.hidden) return;
    this.picks.push(line);
    this.drawFeedback();
    this.announce(this.elements.feedback.textContent);
    if (line === this.fault.line && !this.picks.slice(0, -1).includes(line)) {
      const answers = { t: this.tries.map((t) => [t.index, t.value]), p: this.picks };
      this.run.report({ right: 1, total: this.picks.length, answers });
    }
  }

  // What the last line picked is: the wrong one, named with what this
  // version does wrong, and the ways to step through both calls; or one
  // like the program's own.
  drawFeedback() {
    const e = this.elements;
    const line = this.picks.at(-1);
    const found = line === this.fault.line;
    e.feedback.textContent = "";
    e.found.hidden = !found;
    if (line === undefined) return;
    const w = this.words();
    const words = this.fault.words[shownLanguage()];
    e.feedback.textContent = found ? w.right(line, words.name, words.what) : w.wrongLine(line);
    e.feedback.dataset.right = String(found);
    if (!found) return;
    const shown = this.tries.find((t) => !t.same) ?? this.tries.at(-1);
    const { address } = linkAddress();
    const stepping = (name) => {
      const call = [name, shown.index, shown.value];
      const session = new Session(new Exercise({ list: this.list }, call).session(1).actions);
      return session.link(address, 0, "line");
    };
    const links = [
      [w.stepFaulty, stepping(this.fault.function)],
      [w.stepReal, stepping(this.fault.of)],
    ].map(([text, href]) => {
      const link = element("a", "", text);
      link.href = href;
      link.target = "_blank";
      return link;
    });
    e.found.replaceChildren(...links);
  }

  // The link to this hunt as it stands, with its tries and its picks.
  copyLink() {
    if (!this.exercise) return;
    const tries = this.tries.map((t) => [t.index, t.value]);
    const hunt = { fault: this.fault.id, tries, picks: this.picks };
    const { address, local } = linkAddress();
    const link = this.exercise.withHunt(hunt).link(address);
    if (link === null) this.box.refuse("tooLong");
    else this.box.show(link, local);
  }
}
