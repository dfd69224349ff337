// The stepper through a run's recording (recorder.js): a slider, Home,
// Back, Play/Pause, Forward and End, the choice of what a step is, the
// step's line or store as C++ writes it, the program's frames with their
// ints, and the sources beside them with the line marked.
//
// A step is, as the student chooses, each line about to run ("line": the
// stores are steps of their own, inside their line, and a loop's header is
// a step at each test of its condition) or each store into the list
// ("store"). Switching keeps the moment of the run: a line goes to the
// store that last came before it, a store to the store itself.
//
// It keeps the record as it was at the step shown (StepState), and moves
// from step to step by doing or undoing the stores between, each of which
// knows the value its field had before: one step costs the same however
// long the recording is, and a jump starts from the nearest copy the state
// keeps. The views (`views`, each with showStep(state, step, changed,
// moment)) redraw only the slots that changed.
//
// During a run it follows the latest step, drawn once a frame however many
// the program made meanwhile; Play walks from the step shown to the latest
// at a readable pace, one step at a time, with or without motion. Any
// other move of the student's stops it; the step reached is said
// (`announce`) once the student stops moving, and when Play stops, but not
// while it plays.
import { element } from "./element.js";
import { framesAt } from "./frames.js";
import { storeWritten } from "./operations.js";
import { StepState } from "./step_state.js";

// Play: one step every PACE_MS.
const PACE_MS = 150;
// What a move of the slider waits before it is said: a drag says its end.
const SAY_AFTER_MS = 300;

export class Stepper {
  // elements: {section, count, byLine, byStore, store, slider, home, back,
  // play, forward, end, source}; table: the program's table; views: what
  // shows the record at the step; words(): the stepper's words;
  // announce(text): says a text once to a screen reader.
  constructor(elements, table, views, words, announce) {
    this.elements = elements;
    this.table = table;
    this.views = views;
    this.words = words;
    this.announce = announce;
    this.steps = []; // the stores
    this.events = []; // the lines and the stores
    this.by = "store"; // what a step is: "line" or "store"
    this.at = 0; // the step shown, from 1; 0 before the first
    this.state = null;
    this.following = true;
    this.timer = null;
    this.frame = 0; // the frame that draws the latest step, while following
    this.scrollFrame = 0; // the frame that scrolls the marked line into view
    this.sayTimer = null;
    this.drawSources();
    const e = elements;
    e.slider.addEventListener("input", () => this.go(Number(e.slider.value)));
    e.home.addEventListener("click", () => this.go(1));
    e.back.addEventListener("click", () => this.go(this.at - 1));
    e.forward.addEventListener("click", () => this.go(this.at + 1));
    e.end.addEventListener("click", () => this.go(this.count, true));
    e.play.addEventListener("click", () => (this.timer ? this.stopPlaying() : this.play()));
    e.byLine.addEventListener("change", () => this.stepBy("line"));
    e.byStore.addEventListener("change", () => this.stepBy("store"));
  }

  // Another view of the step, told from the next step on: practice's
  // start, which names the step's call.
  addView(view) {
    this.views.push(view);
  }

  // The steps there are to stop at, of the kind chosen.
  get stops() {
    return this.by === "line" ? this.events : this.steps;
  }

  get count() {
    return this.stops.length;
  }

  // Whether there is a step `number` (0: none in particular) to stop at.
  holds(number) {
    return number <= this.count;
  }

  // A new run: its recording, of the record the program has handed over.
  begin(run) {
    this.pause();
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.steps = run.recorder.steps;
    this.events = run.recorder.events;
    this.state = new StepState(run.record.capacity);
    this.at = 0;
    this.following = true;
    this.show(new Set());
  }

  // A line or a store was recorded: followed at the next frame.
  recorded() {
    if (!this.following) {
      this.showControls();
      return;
    }
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      if (this.following) this.moveTo(this.count, false);
    });
  }

  // Follows the recording again from its latest step (the lab's calls).
  follow() {
    this.pause();
    this.following = true;
    this.moveTo(this.count);
  }

  // A lab call was handed to the program: its stores are followed.
  calling() {
    this.follow();
  }

  // A link's run is replayed: the kind of step it was made with, and its
  // step, where it has one; an exercise's is practice's to show.
  replayed(run, outcome) {
    if (!outcome.replayed) return;
    const { step, by, exercise } = run.replay;
    this.stepBy(by);
    if (exercise || !this.holds(step)) return;
    // Step 0 is none in particular: the stepper stands at the latest.
    if (step > 0) this.go(step);
    else this.follow();
  }

  play() {
    if (this.at >= this.count) this.moveTo(1); // again from the start
    this.following = false;
    this.timer = setInterval(() => {
      if (this.at < this.count) this.moveTo(this.at + 1, true, true);
      if (this.at >= this.count) {
        this.stopPlaying();
        this.following = true;
      }
    }, PACE_MS);
    this.showControls();
  }

  // Play stops, and says where.
  stopPlaying() {
    this.pause();
    this.say();
  }

  pause() {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
    this.showControls();
  }

  // The student's move to step `number`; `following` keeps the stepper on
  // the latest step from there on (End).
  go(number, following = false) {
    if (this.count === 0) return;
    this.pause();
    this.following = following;
    const target = Math.max(1, Math.min(number, this.count));
    this.moveTo(target, true, target === this.at + 1);
    clearTimeout(this.sayTimer);
    this.sayTimer = setTimeout(() => this.say(), SAY_AFTER_MS);
  }

  // What a step is: "line" or "store", at the same moment of the run.
  stepBy(by, at = null) {
    if (by === this.by && at === null) return;
    const event = this.event();
    this.by = by;
    this.elements.byLine.checked = by === "line";
    this.elements.byStore.checked = by === "store";
    this.elements.section.dataset.by = by;
    let target = at;
    if (target === null) {
      if (!event) target = 0;
      else if (by === "line") target = event.event;
      else target = Math.max(1, event.kind === "store" ? event.number : event.stores);
    }
    this.pause();
    this.moveTo(Math.min(target, this.count));
  }

  // Shows the moment of event `number` of the recording (0: before the
  // first), as a step of the kind chosen, for practice; the stepper stops
  // following and playing. `single`: a step forward by one; `said`: says
  // the step, as a move of the student's is.
  showEvent(number, single = false, said = false) {
    this.pause();
    this.following = false;
    const event = this.events[number - 1] ?? null;
    let position = number;
    if (this.by === "store")
      position = !event ? 0 : event.kind === "store" ? event.number : event.stores;
    this.moveTo(position, true, single);
    if (said) this.say();
  }

  // The event at the step shown: a line about to run, or a store.
  event() {
    return this.stops[this.at - 1] ?? null;
  }

  // `now`: a move of the student's, whose marked line is scrolled into view
  // at once; `single`: a step forward by one, which a view may show moving.
  moveTo(number, now = true, single = false) {
    if (!this.state) return;
    this.at = number;
    const event = this.event();
    const stores = !event ? 0 : event.kind === "store" ? event.number : event.stores;
    const call = event ? event.call : null;
    const changed = this.state.moveTo(this.steps, stores, call, event?.kind === "store");
    this.elements.section.dataset.work = String(this.state.work);
    this.show(changed, now, single);
  }

  show(changed, now = true, single = false) {
    const event = this.event();
    const step = this.steps[this.state.at - 1] ?? null;
    this.markLine(event, now);
    const moment = { event, single, by: this.by };
    for (const view of this.views) view.showStep(this.state, step, changed, moment);
    this.showControls();
  }

  // The step in words, as it is said: a store with who made it, or a line
  // with its text and the ints it changed.
  inWords() {
    const event = this.event();
    if (!event) return "";
    const w = this.words();
    if (this.by === "store") return storeWritten(event) + madeBy(event, w);
    const [frame] = framesAt(event, this.table.functions);
    const changed = frame ? frame.locals.filter((l) => l.changed) : [];
    const line = w.line(
      event.line,
      this.lineText(event),
      changed.map((l) => `${l.name} = ${l.text}`),
    );
    return event.kind === "store" ? `${line} ${storeWritten(event)}` : line;
  }

  say() {
    const text = this.inWords();
    if (text) this.announce(text);
  }

  showControls() {
    const w = this.words();
    const e = this.elements;
    const count = this.count;
    const at = this.at;
    const event = this.event();
    e.slider.min = count > 0 ? "1" : "0";
    e.slider.max = String(count);
    e.slider.value = String(at);
    e.slider.disabled = count === 0;
    const counted = this.by === "line" ? w.lineCount(at, count) : w.count(at, count);
    e.slider.setAttribute("aria-valuetext", counted);
    e.count.textContent = counted;
    e.store.replaceChildren();
    if (event && this.by === "store") {
      e.store.append(element("code", "", storeWritten(event)), madeBy(event, w));
    } else if (event) {
      e.store.append(w.lineLabel(event.line), element("code", "", this.lineText(event)));
      if (event.kind === "store") {
        e.store.append(" ", element("code", "store", storeWritten(event)));
      }
    }
    // aria-disabled, not disabled: a button that becomes disabled while it
    // has the focus (Forward at the last step) would drop the focus.
    for (const button of [e.home, e.back]) button.setAttribute("aria-disabled", String(at <= 1));
    for (const button of [e.forward, e.end]) {
      button.setAttribute("aria-disabled", String(at >= count));
    }
    e.play.textContent = this.timer ? w.pause : w.play;
    e.play.setAttribute("aria-pressed", this.timer ? "true" : "false");
  }

  // --- the sources ---

  // Each source file as lines, under its name: the list's, and the
  // driver's, whose calls of the list are lines too; and each faulty
  // version's lines of InsertList, which show in the list's place only
  // while one of the version's calls is stepped through.
  drawSources() {
    this.files = new Map(); // file -> {source, block, first, lines}
    this.marked = null;
    this.shownFile = null;
    const blocks = this.table.sources.map((source) => {
      const { file, text, first = 1 } = source;
      const block = element("span", "file");
      block.dataset.file = file;
      block.hidden = Boolean(source.fault);
      const name = element("span", "file-name", source.shown ?? file);
      const lines = text
        .replace(/\n$/, "")
        .split("\n")
        .map((text, i) => {
          const line = element("span", "line");
          line.dataset.line = String(first + i);
          const number = element("span", "number", String(first + i));
          number.setAttribute("aria-hidden", "true");
          line.append(number, text, "\n");
          return line;
        });
      this.files.set(file, { source, block, first, lines });
      block.append(name, "\n", ...lines);
      return block;
    });
    this.elements.source.replaceChildren(...blocks);
    this.elements.source.setAttribute(
      "aria-label",
      this.table.sources
        .filter((s) => !s.fault)
        .map((s) => s.file)
        .join(", "),
    );
  }

  // The file of an event's line: its function's, the probe's for a line,
  // the call's for a store.
  fileOf(event) {
    const name = event.kind === "line" ? event.probe.function : event.call?.name;
    return this.table.functions[name]?.file ?? this.table.sources[0].file;
  }

  // The element of an event's line in its file.
  lineOf(event) {
    const file = this.files.get(this.fileOf(event));
    return file?.lines[event.line - file.first] ?? null;
  }

  lineText(event) {
    const line = this.lineOf(event);
    return line ? line.childNodes[1].textContent.trim() : "";
  }

  // A faulty version's lines show in the list's place while its call is
  // stepped through.
  showFileOf(event) {
    const file = event ? this.fileOf(event) : null;
    if (file === this.shownFile) return;
    this.shownFile = file;
    const fault = this.files.get(file)?.source.fault;
    for (const [name, { source, block }] of this.files) {
      if (source.fault) block.hidden = name !== file;
      else if (name === this.table.sources[0].file) block.hidden = Boolean(fault);
    }
  }

  markLine(event, now) {
    this.showFileOf(event);
    const line = event ? this.lineOf(event) : null;
    if (line === this.marked) return;
    if (this.marked) {
      this.marked.removeAttribute("aria-current");
      this.marked.classList.remove("current");
    }
    this.marked = line;
    if (!line) return;
    line.classList.add("current");
    line.setAttribute("aria-current", "step");
    if (now) {
      this.scrollToMarked();
    } else if (!this.scrollFrame) {
      this.scrollFrame = requestAnimationFrame(() => {
        this.scrollFrame = 0;
        this.scrollToMarked();
      });
    }
  }

  // The source scrolled, where it must be, to show the marked line.
  scrollToMarked() {
    const line = this.marked;
    if (!line) return;
    const source = this.elements.source;
    const box = source.getBoundingClientRect();
    const at = line.getBoundingClientRect();
    const top = at.top - box.top - source.clientTop + source.scrollTop;
    if (top < source.scrollTop || top + at.height > source.scrollTop + source.clientHeight) {
      source.scrollTop = top - source.clientHeight / 3;
    }
  }

  relabel() {
    this.showControls();
  }
}

// Who made a store, and where.
function madeBy(step, words) {
  return words.inCall(step.call ? step.call.label : "?", step.line);
}
