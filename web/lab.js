// The lab, "Try it yourself": once a run has ended, a form for each of the
// list's operations, as the program named them (src/list_operations_web.h),
// with an input for each of its int parameters. A call goes to the program
// through the port (port.js), which runs the program's own compiled
// operation on the run's record (src/lab_web.cpp); its messages come out in
// the console, its stores are recorded for the stepper, and its result is
// written as C++ beside the forms and said once to a screen reader.
//
// An argument that is not a whole number in the int range is refused at
// its input, before anything reaches the program.
"use strict";
(globalThis.SeqlistPage ??= {}).Lab = (() => {
  const INT_MIN = -2147483648;
  const INT_MAX = 2147483647;
  const WHOLE_NUMBER = /^\s*[+-]?\d+\s*$/;
  const { element } = globalThis.SeqlistPage;

  // The int that `text` spells, or null.
  function intOf(text) {
    if (!WHOLE_NUMBER.test(text)) return null;
    const value = Number(text.trim());
    return value >= INT_MIN && value <= INT_MAX ? value : null;
  }

  return class Lab {
    // elements: {section, operations, result}; words(): the lab's words;
    // events: {calling(name, args), said(text)}: a call handed to the
    // program (for the session and the stepper), and a result to say.
    constructor(elements, words, events) {
      this.elements = elements;
      this.words = words;
      this.events = events;
      this.port = null;
      this.forms = [];
      this.calling = null; // the form of the call under way
      this.inputMode = "numeric";
    }

    // A run's program: its operations, and the port to call them through.
    // The lab stays closed until the run has ended.
    attach(port, inputMode) {
      this.port = port;
      this.inputMode = inputMode;
      this.calling = null;
      this.elements.section.hidden = true;
      this.elements.result.textContent = "";
      this.forms = port.operations.map((operation) => this.form(operation));
      this.elements.operations.replaceChildren(...this.forms.map((f) => f.node));
      this.relabel();
    }

    open() {
      this.elements.section.hidden = false;
      this.showBusy();
    }

    get isOpen() {
      return this.port !== null && !this.elements.section.hidden;
    }

    // The student's call, or the link's: false where it could not go.
    call(name, args) {
      if (!this.port || !this.port.callable) return false;
      if (!this.port.call(name, args)) return false;
      this.calling = this.forms.find((f) => f.operation.name === name) ?? null;
      this.showBusy();
      this.events.calling(name, args);
      return true;
    }

    // The program has finished a call (the recorder's callEnded).
    callEnded(call, written, sentence) {
      if (!this.calling || call.name !== this.calling.operation.name) return;
      const form = this.calling;
      this.calling = null;
      this.elements.result.replaceChildren(element("code", "", written));
      if (sentence) this.elements.result.append(" ", sentence);
      this.events.said(this.words().result(written, sentence));
      this.showBusy();
      if (form.node.contains(document.activeElement) || document.activeElement === document.body) {
        form.button.focus();
      }
    }

    // The program waits for the next call, or no longer does.
    showBusy() {
      const busy = !this.port || !this.port.callable;
      for (const form of this.forms) form.button.setAttribute("aria-disabled", String(busy));
    }

    relabel() {
      const words = this.words();
      for (const form of this.forms) {
        for (const field of form.fields) {
          const name = field.name;
          field.label.textContent = words.label(name, words.parameters[name] ?? name);
          if (field.error.textContent) field.error.textContent = words.invalid(name);
        }
      }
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
      const signature = element("code", "signature");
      signature.append(`${operation.name}(L`);
      for (const field of fields) signature.append(", ", field.wrapper);
      signature.append(")");
      node.append(button, signature, ...fields.map((f) => f.error));
      node.addEventListener("submit", (event) => {
        event.preventDefault();
        this.submit(operation, fields);
      });
      return { node, operation, fields, button };
    }

    submit(operation, fields) {
      const args = [];
      for (const field of fields) {
        const value = intOf(field.input.value);
        field.input.setAttribute("aria-invalid", String(value === null));
        field.error.textContent = value === null ? this.words().invalid(field.name) : "";
        if (value === null) {
          field.input.focus();
          this.events.said(field.error.textContent);
          return;
        }
        args.push(value);
      }
      if (!this.call(operation.name, args)) this.events.said(this.words().busy);
    }
  };
})();
