// The teacher's class view (班级结果, Class results): result codes pasted
// at once, each of a student's set (exercise_set.js), scored again here by
// running each exercise in the program, as its link would (rehearsal.js),
// and judging the answers the code carries as practice judges them
// (scoring.js). A table has a row per student's number, each exercise's
// score, the total and how many codes came for the number, and a CSV of
// it. A code that does not decode, or whose stated score is not what its
// answers earn, is flagged in its row, and its stated score is not taken.
// What a code proves the view says: that its answers earn its score; not
// who gave them, nor in how many tries.
import { element } from "./element.js";
import { rehearse } from "./rehearsal.js";
import { questionsOf, judged } from "./scoring.js";
import { ExerciseSet, readResultCode } from "./share.js";

export class ClassResults {
  // elements: {open, section, codes, score, status, table, csv}; words():
  // the view's words; program: {table, encode}, what a run takes;
  // announce(text): says a text once.
  constructor(elements, words, { program, announce }) {
    this.elements = elements;
    this.words = words;
    this.program = program;
    this.announce = announce;
    this.rows = [];
    elements.open.addEventListener("click", () => {
      elements.section.hidden = !elements.section.hidden;
      if (!elements.section.hidden) elements.codes.focus();
    });
    elements.score.addEventListener("click", () => this.scoreAll());
  }

  relabel() {
    this.elements.codes.setAttribute("aria-label", this.words().codesField);
    this.draw();
  }

  // --- inside ---

  async scoreAll() {
    const codes = this.elements.codes.value.split(/\s+/).filter(Boolean);
    const byNumber = new Map();
    const unread = [];
    for (const [k, code] of codes.entries()) {
      this.elements.status.textContent = this.words().scoring(k + 1, codes.length);
      const scored = await this.scored(code);
      if (!scored) {
        unread.push({ number: "", scores: [], codes: 1, flags: [["unread", code.slice(0, 16)]] });
        continue;
      }
      const row = byNumber.get(scored.number) ?? { number: scored.number, codes: 0, flags: [] };
      row.codes += 1;
      row.scores = scored.scores;
      row.flags.push(...scored.flags);
      byNumber.set(scored.number, row);
    }
    this.rows = [
      ...[...byNumber.values()].sort((a, b) => a.number.localeCompare(b.number)),
      ...unread,
    ];
    this.elements.status.textContent = this.words().scored(codes.length);
    this.draw();
    this.announce(this.elements.status.textContent);
  }

  // A code scored again: {number, scores: [[right, total], ...], flags}, or
  // null where it does not decode.
  async scored(code) {
    const value = readResultCode(code);
    const read = value && !value.refused && value.x ? ExerciseSet.fromValue(value.x) : null;
    if (!read?.set || typeof value.u !== "string" || !Array.isArray(value.a)) return null;
    const { set } = read;
    const scores = [];
    const flags = [];
    for (const k of set.exercises.keys()) {
      const score = await this.scoreOf(set.exerciseFor(k, value.u), value.a[k]);
      scores.push(score);
      const stated = value.s?.[k];
      if (!Array.isArray(stated) || stated[0] !== score[0] || stated[1] !== score[1]) {
        flags.push(["mismatch", k + 1, Array.isArray(stated) ? stated.join(" / ") : "?"]);
      }
    }
    return { number: value.u, scores, flags };
  }

  // What an exercise's answers earn: [right, total].
  async scoreOf(exercise, answers) {
    if (exercise.hunt) {
      const fault = this.program.table.faults.find((f) => f.id === exercise.hunt.fault);
      const picks = Array.isArray(answers?.p) ? answers.p : [];
      const found = picks.indexOf(fault?.line);
      return found >= 0 ? [1, found + 1] : [0, picks.length];
    }
    const { run, outcome } = await rehearse(exercise.session(1), this.program);
    const call = run.recorder.calls.at(-1);
    if (!outcome.replayed || !call) return [0, 0];
    const questions = questionsOf(call, exercise.by === "line");
    const given = Array.isArray(answers) ? answers : [];
    const right = questions.filter((question, k) => judged(question, call, given[k])).length;
    return [right, questions.length];
  }

  draw() {
    const w = this.words();
    const most = Math.max(0, ...this.rows.map((r) => r.scores.length));
    const head = [
      w.number,
      ...Array.from({ length: most }, (_, k) => w.exercise(k + 1)),
      w.total,
      w.codes,
      w.flags,
    ];
    const cells = this.rows.map((row) => [
      row.number,
      ...Array.from({ length: most }, (_, k) => (row.scores[k] ? row.scores[k].join(" / ") : "")),
      row.scores.length ? totalOf(row.scores).join(" / ") : "",
      String(row.codes),
      row.flags.map(([name, ...args]) => w[name](...args)).join("；"),
    ]);
    const table = this.elements.table;
    table.replaceChildren();
    if (!this.rows.length) {
      this.elements.csv.hidden = true;
      return;
    }
    const header = element("tr");
    header.append(...head.map((text) => element("th", "", text)));
    table.append(header);
    for (const [k, row] of cells.entries()) {
      const line = element("tr", this.rows[k].flags.length ? "flagged" : "");
      line.append(...row.map((text) => element("td", "", text)));
      table.append(line);
    }
    // A spreadsheet reads the CSV as UTF-8 by its byte-order mark.
    const csv = [head, ...cells].map((r) => r.map(quoted).join(",")).join("\r\n");
    this.elements.csv.href = `data:text/csv;charset=utf-8,${encodeURIComponent(`\ufeff${csv}\r\n`)}`;
    this.elements.csv.hidden = false;
  }
}

function totalOf(scores) {
  return scores.reduce(([right, total], [r, t]) => [right + r, total + t], [0, 0]);
}

// A CSV field, quoted where it has to be.
function quoted(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}
