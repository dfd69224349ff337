// The lab, "Try it yourself": once a run has ended, a form for each of the
// list's operations, as the program named them (src/list_operations_web.h),
// with an input for each of its int parameters. A call goes to the program
// through the run (run.js), whose port hands it over, and the program runs
// its own compiled operation on the run's record (src/lab_web.cpp); its
// messages come out in the console, its stores are recorded for the
// stepper, and the finished call comes back here, to be written as C++
// beside the forms and said once to a screen reader. A PutSeqList reads its
// batch from the console: the student is taken there, told how many
// numbers it waits for.
//
// An argument that is not a whole number in the int range is refused at
// its input, before anything reaches the program.
import { element } from "./element.js";
import { batchPrompt, intOf, markOf, written } from "./operations.js";
import { StepSlots } from "./step_slots.js";

export class Lab {
  // elements: {section, operations, result, outcome, slots}; words(): the
  // lab's words; rowWords(): the words of the row of slots; placeholder():
  // the console's input's own placeholder; describe(call): what a finished
  // call did, in a sentence; announce(text): says a result once to a
  // screen reader; inputMode: the argument fields' keyboard on a phone;
  // consoleInput: the console's input box.
  constructor(
    elements,
    words,
    { rowWords, placeholder, describe, announce, inputMode, consoleInput },
  ) {
    this.elements = elements;
    this.words = words;
    // The list as it stands, under the result: the slots the last call
    // stored to in the middle.
    this.row = new StepSlots(elements.slots, rowWords);
    // The result and the row stay at the foot of the screen (style.css):
    // the page keeps a focused control clear of them.
    this.outcomeHeight = new ResizeObserver(() => this.keepClear());
    this.outcomeHeight.observe(elements.outcome);
    this.placeholder = placeholder;
    this.describe = describe;
    this.announce = announce;
    this.inputMode = inputMode;
    this.consoleInput = consoleInput;
    this.run = null;
    this.forms = [];
    this.shown = null; // the call whose result is shown
  }

  // A new run: its program's operations, to call on its record. The lab
  // shows once the demonstration has ended (update).
  begin(run) {
    this.run = run;
    this.shown = null;
    this.elements.result.textContent = "";
    // The program's own operations: its faulty versions are the exercises'.
    const own = run.port.operations.filter((operation) => !operation.fault);
    this.forms = own.map((operation) => this.form(operation));
    this.elements.operations.replaceChildren(...this.forms.map((f) => f.node));
    this.relabel();
    this.update();
  }

  phase() {
    this.update();
  }

  // The program waits for the next call (the console's input box gets its
  // own placeholder back), or for a line of a PutSeqList of the lab's.
  waiting(run, kind) {
    const input = this.consoleInput;
    if (kind === "call") {
      input.placeholder = this.placeholder();
      this.update();
      return;
    }
    const call = run.recorder.call;
    const batch = kind === "line" && call?.fromLab ? batchPrompt(call) : null;
    if (!batch) return;
    const [position, k, n] = batch;
    input.placeholder = this.words().batch(position, n - k + 1);
    input.scrollIntoView({ block: "center" });
    input.focus();
  }

  // While a call is practised, the lab's calls wait, and the result of
  // the call practised waits too: it tells what the student is asked.
  practised() {
    this.update();
    this.drawResult();
  }

  // A lab's call has ended, the student's or a replay's: the row shows
  // the list after it.
  callEnded(run, call) {
    if (call.fromLab) this.drawRow(call);
  }

  // The run's phase or its wait changed: the lab shows in the lab's phase,
  // and its buttons say whether the program waits for a call.
  update() {
    const run = this.run;
    const opened = this.elements.section.hidden && run?.phase === "lab";
    this.elements.section.hidden = !run || run.phase !== "lab";
    if (opened) this.drawRow(null);
    this.keepClear();
    const busy = !run || !run.port.callable || Boolean(run.practised);
    for (const form of this.forms) form.button.setAttribute("aria-disabled", String(busy));
  }

  relabel() {
    this.row.relabel();
    const words = this.words();
    for (const form of this.forms) {
      for (const field of form.fields) {
        const name = field.name;
        field.label.textContent = words.label(name, words.parameters[name] ?? name);
        // Two operations have an index: each field is named with its own.
        field.input.setAttribute(
          "aria-label",
          words.named(form.operation.name, field.label.textContent),
        );
        if (field.error.textContent) field.error.textContent = words.invalid(name);
      }
    }
    this.drawResult();
  }

  // --- inside ---

  // One operation's form: its button, `Name(L, [p] …)` with an input for
  // each parameter, labelled by the parameter's name, and where an
  // argument's refusal is said.
  form(operation) {
    const node = element("form", "operation");
    node.dataset.operation = operation.name;
    node.noValidate = true;
    const fields = operation.parameters.map((name) => {
      const input = element("input", "argument");
      input.name = name;
      input.type = "text";
      input.inputMode = this.inputMode;
      input.autocomplete = "off";
      input.spellcheck = false;
      input.id = `lab-${operation.name}-${name}`;
      input.enterKeyHint = "go";
      const label = element("span", "parameter-name");
      const wrapper = element("label", "parameter");
      wrapper.append(label, input);
      const error = element("span", "argument-error");
      error.id = `${input.id}-error`;
      input.setAttribute("aria-describedby", error.id);
      return { name, input, label, wrapper, error };
    });
    const button = element("button", "call", operation.name);
    button.type = "submit";
    button.lang = "en";
    // `Name(L,` and then each argument with the comma or the closing
    // parenthesis after it, each kept on one line: the signature wraps
    // between them only, and no ")" stands on a line of its own.
    const signature = element("code", "signature");
    const head = element(
      "span",
      "argument-group",
      `${operation.name}(L${fields.length ? "," : ")"}`,
    );
    signature.append(head);
    fields.forEach((field, k) => {
      const group = element("span", "argument-group");
      group.append(field.wrapper, k === fields.length - 1 ? ")" : ",");
      signature.append(group);
    });
    node.append(button, signature, ...fields.map((f) => f.error));
    const form = { node, operation, fields, button };
    node.addEventListener("submit", (event) => {
      event.preventDefault();
      this.submit(form);
    });
    return form;
  }

  async submit(form) {
    const args = [];
    for (const field of form.fields) {
      const value = intOf(field.input.value);
      field.input.setAttribute("aria-invalid", String(value === null));
      field.error.textContent = value === null ? this.words().invalid(field.name) : "";
      if (value === null) {
        // The last result is not this call's.
        this.shown = null;
        this.drawResult();
        field.input.focus();
        this.announce(field.error.textContent);
        return;
      }
      args.push(value);
    }
    if (this.run.practised) {
      this.announce(this.words().practising);
      return;
    }
    const finished = this.run.call(form.operation.name, args);
    if (!finished) {
      this.announce(this.words().busy);
      return;
    }
    this.update();
    const call = await finished;
    if (!call) return; // another run has begun
    this.show(call);
    // Back to the call's button from the form, or from the console, where
    // a PutSeqList's batch was typed.
    const at = document.activeElement;
    if (form.node.contains(at) || at === document.body || at === this.consoleInput) {
      form.button.focus();
    }
  }

  // The row: the list as the program holds it now, its slots marked as
  // `call` left them, around the first slot it stored to (or the length).
  drawRow(call) {
    const { record, recorder } = this.run;
    const latest = recorder.latest;
    const marks = new Map();
    for (const [slot, step] of call?.lastToSlot ?? []) marks.set(slot, markOf(step));
    const stored = [...marks.keys()];
    const center = stored.length ? Math.min(...stored) : Math.max(0, latest.length - 1);
    const list = {
      capacity: record.capacity,
      length: latest.length,
      values: latest.values,
      written: latest.written,
      stored: -1,
      from: -1,
      lengthStored: false,
      markAt: (slot) => marks.get(slot) ?? null,
    };
    this.row.show(list, center);
  }

  // A control that takes the focus is kept above the result and the row,
  // which stand at the foot of the screen while the lab is shown.
  keepClear() {
    const shown = !this.elements.section.hidden;
    const height = shown ? this.elements.outcome.getBoundingClientRect().height : 0;
    document.documentElement.style.scrollPaddingBottom = height ? `${Math.ceil(height)}px` : "";
  }

  // A call's result, written as C++, with what it did; said once.
  show(call) {
    this.shown = call;
    this.drawResult();
    this.announce(this.words().result(written(call), this.describe(call)));
    this.update();
  }

  drawResult() {
    const call = this.shown;
    this.elements.result.replaceChildren();
    const held = this.run?.practised;
    if (!call || (held?.asking && held.call === call)) return;
    const text = written(call);
    const sentence = this.describe(call);
    this.elements.result.append(element("code", "", text));
    if (sentence) this.elements.result.append(" ", sentence);
  }
}
