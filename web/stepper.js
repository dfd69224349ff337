// The stepper through a run's recording (recorder.js): a slider, Home,
// Back, Play/Pause, Forward and End, the step's store as C++ writes it, and
// the source of the list beside them with the line that made the store
// marked.
//
// It keeps the record as it was right after the step shown (StepState),
// and moves from step to step by doing or undoing the steps between, each
// of which knows the value its field had before: one step costs the same
// however long the recording is, and the views (`views`, each with
// showStep(state, step, changed)) redraw only the slots that changed.
//
// During a run it follows the latest step, drawn once a frame however many
// the program made meanwhile; Play walks from the step shown to the latest
// at a readable pace, one step at a time, with or without motion. Any
// other move of the student's stops it and says the step (`announce`).
import { element } from "./element.js";
import { storeWritten } from "./operations.js";
import { StepState } from "./step_state.js";

// Play: one step every PACE_MS.
const PACE_MS = 150;
// What a move of the slider waits before it is said: a drag says its end.
const SAY_AFTER_MS = 300;

// Who made the step's store, and where.
function madeBy(step, words) {
  return words.inCall(step.call ? step.call.label : "?", step.line);
}

export class Stepper {
  // elements: {count, store, slider, home, back, play, forward, end,
  // source}; table: the list's source; views: what shows the record at
  // the step; words(): the stepper's words; announce(text): says a text
  // once to a screen reader.
  constructor(elements, table, views, words, announce) {
    this.elements = elements;
    this.table = table;
    this.views = views;
    this.words = words;
    this.announce = announce;
    this.steps = [];
    this.state = null;
    this.following = true;
    this.timer = null;
    this.frame = 0; // the frame that draws the latest step, while following
    this.scrollFrame = 0; // the frame that scrolls the marked line into view
    this.sayTimer = null;
    this.drawSource();
    const e = elements;
    e.slider.addEventListener("input", () => this.go(Number(e.slider.value)));
    e.home.addEventListener("click", () => this.go(1));
    e.back.addEventListener("click", () => this.go(this.at - 1));
    e.forward.addEventListener("click", () => this.go(this.at + 1));
    e.end.addEventListener("click", () => this.go(this.steps.length, true));
    e.play.addEventListener("click", () => (this.timer ? this.pause() : this.play()));
  }

  get at() {
    return this.state ? this.state.at : 0;
  }

  // A new run: its recording, of the record the program has handed over.
  begin(run) {
    this.pause();
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.steps = run.recorder.steps;
    this.state = new StepState(run.record.capacity);
    this.following = true;
    this.show(new Set());
  }

  // A step was recorded: followed at the next frame.
  recorded() {
    if (!this.following) {
      this.showControls();
      return;
    }
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      if (this.following) this.moveTo(this.steps.length, false);
    });
  }

  // Follows the recording again from its latest step (the lab's calls).
  follow() {
    this.pause();
    this.following = true;
    this.moveTo(this.steps.length);
  }

  play() {
    if (this.at >= this.steps.length) this.moveTo(1); // again from the start
    this.following = false;
    this.elements.play.setAttribute("aria-pressed", "true");
    this.timer = setInterval(() => {
      if (this.at < this.steps.length) this.moveTo(this.at + 1);
      if (this.at >= this.steps.length) {
        this.pause();
        this.following = true;
      }
    }, PACE_MS);
    this.showControls();
  }

  pause() {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
    this.showControls();
  }

  // The student's move to step `number`; `following` keeps the stepper on
  // the latest step from there on (End).
  go(number, following = false) {
    if (this.steps.length === 0) return;
    this.pause();
    this.following = following;
    this.moveTo(Math.max(1, Math.min(number, this.steps.length)));
    clearTimeout(this.sayTimer);
    this.sayTimer = setTimeout(() => this.announce(this.storeText()), SAY_AFTER_MS);
  }

  moveTo(number, now = true) {
    if (!this.state) return;
    this.show(this.state.moveTo(this.steps, number), now);
  }

  // `now`: a move of the student's, whose marked line is scrolled into
  // view at once; while following, that waits for the next frame, whose
  // layout it then reads without forcing another.
  show(changed, now = true) {
    const step = this.steps[this.at - 1] ?? null;
    this.markLine(step ? step.line : 0, now);
    for (const view of this.views) view.showStep(this.state, step, changed);
    this.showControls();
  }

  storeText() {
    const step = this.steps[this.at - 1];
    return step ? storeWritten(step) + madeBy(step, this.words()) : "";
  }

  showControls() {
    const w = this.words();
    const e = this.elements;
    const count = this.steps.length;
    const at = this.at;
    const step = this.steps[at - 1];
    e.slider.min = count > 0 ? "1" : "0";
    e.slider.max = String(count);
    e.slider.value = String(at);
    e.slider.disabled = count === 0;
    e.slider.setAttribute("aria-valuetext", w.count(at, count));
    e.count.textContent = w.count(at, count);
    e.store.replaceChildren();
    if (step) e.store.append(element("code", "", storeWritten(step)), madeBy(step, w));
    // aria-disabled, not disabled: a button that becomes disabled while it
    // has the focus (Forward at the last step) would drop the focus.
    for (const button of [e.home, e.back]) button.setAttribute("aria-disabled", String(at <= 1));
    for (const button of [e.forward, e.end]) {
      button.setAttribute("aria-disabled", String(at >= count));
    }
    e.play.textContent = this.timer ? w.pause : w.play;
    e.play.setAttribute("aria-pressed", this.timer ? "true" : "false");
  }

  drawSource() {
    const lines = this.table.text.replace(/\n$/, "").split("\n");
    this.lines = lines.map((text, i) => {
      const line = element("span", "line");
      line.dataset.line = String(i + 1);
      const number = element("span", "number", String(i + 1));
      number.setAttribute("aria-hidden", "true");
      line.append(number, text, "\n");
      return line;
    });
    this.marked = null;
    this.elements.source.replaceChildren(...this.lines);
    this.elements.source.setAttribute("aria-label", this.table.file);
  }

  markLine(number, now) {
    const line = this.lines[number - 1] ?? null;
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
    if (this.state) for (const view of this.views) view.relabel?.();
  }
}
