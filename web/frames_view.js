// The program's frames at the step the stepper shows (frames.js), beside
// its controls: the call stack, innermost first, each frame its function,
// its line and its ints, an int that changed at this step marked, and the
// list it works on (`L`), by reference or a copy, as the code declares it.
import { element } from "./element.js";
import { framesAt } from "./frames.js";

export class FramesView {
  // container: an <ol>; functions: the program's table of functions;
  // words(): the stepper's words.
  constructor(container, functions, words) {
    this.container = container;
    this.functions = functions;
    this.words = words;
    this.event = undefined;
  }

  // Shown with the lines only: with the stores it waits, and draws the
  // step it is switched to.
  showStep(state, step, changed, moment) {
    if (moment.by !== "line" || moment.event === this.event) return;
    this.event = moment.event;
    this.draw();
  }

  relabel() {
    this.draw();
  }

  draw() {
    const w = this.words();
    const frames = framesAt(this.event ?? null, this.functions);
    this.container.setAttribute("aria-label", w.frames);
    this.container.replaceChildren(
      ...frames.map((frame) => {
        const item = element("li", "frame");
        item.dataset.function = frame.lab ? "" : frame.name;
        if (frame.number) item.dataset.call = String(frame.number);
        const head = element("span", "frame-head");
        if (frame.lab) {
          head.append(w.fromLab);
        } else {
          head.append(element("code", "", frame.label ?? frame.name), " ");
          head.append(element("span", "frame-line", w.frameLine(frame.file, frame.line)));
        }
        item.append(head);
        const ints = element("span", "frame-ints");
        if (frame.list) {
          const list = element("span", "int list");
          list.append(element("code", "", frame.list.name), " ", w.list(frame.list.byReference));
          ints.append(list);
        }
        for (const local of frame.locals) {
          const int = element("span", local.changed ? "int changed" : "int");
          int.dataset.name = local.name;
          int.append(element("code", "", `${local.name} = ${local.text}`));
          if (local.changed) int.append(element("span", "said", w.changed));
          ints.append(int);
        }
        item.append(ints);
        return item;
      }),
    );
  }
}
