// A link made for the student to pass on (a run's, or an exercise's): put
// in its read-only field, copied to the clipboard where the browser lets
// the page, and a note under it, said once, which says what became of it,
// and that it opens only on this computer where it points to a file. The
// note follows the language switch.
import { textOf } from "./words.js";

export class LinkBox {
  // elements: {field, note}; words(): the link's words, with copied,
  // shown and localOnly; announce(text): says a text once.
  constructor(elements, words, announce) {
    this.elements = elements;
    this.words = words;
    this.announce = announce;
    this.note = null; // [name of the words, whether the link is local, ...their arguments]
    this.also = null; // what the note says besides, or null
  }

  // Shows `link`, copies it, and says so; `local`: it opens only here;
  // also(): what the note says besides, in the language shown.
  async show(link, local, also = null) {
    this.also = also;
    this.elements.field.value = link;
    try {
      await navigator.clipboard.writeText(link);
      this.say("copied", local);
    } catch {
      this.elements.field.select();
      this.say("shown", local);
    }
  }

  // No link: the note says why, in the words named `name`.
  refuse(name, ...args) {
    this.also = null;
    this.elements.field.value = "";
    this.say(name, false, ...args);
  }

  relabel() {
    const w = this.words();
    this.elements.field.setAttribute("aria-label", w.field);
    if (!this.note) return;
    const [name, local, ...args] = this.note;
    const also = this.also?.();
    this.elements.note.textContent =
      textOf(w, name, ...args) + (local ? ` ${w.localOnly}` : "") + (also ? ` ${also}` : "");
  }

  // --- inside ---

  say(name, local, ...args) {
    this.note = [name, local, ...args];
    this.relabel();
    this.announce(this.elements.note.textContent);
  }
}
