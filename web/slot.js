// One slot of the list as the page draws it, in the view's grid
// (list_view.js) and in the step's row (step_slots.js) alike: its position
// and its value, whether it is inside the list, its mark, and whether the
// step stored to it.

// A value longer than this is set smaller, so that it fits its slot.
const LONG_VALUE = 6;

// Draws `slot`, an element of a position and a value, as slot `index` of
// `state`, the record at a step (step_state.js); returns its value as drawn
// ("" for an empty slot) and whether it is inside the list. Only what
// differs is written, since a step redraws many slots at once at the end
// of a long shift.
export function drawSlot(slot, state, index, words) {
  const inside = index < state.length;
  const text = inside || state.written[index] ? String(state.values[index]) : "";
  const field = slot.lastChild;
  if (field.textContent !== text) field.textContent = text;
  const classes = ["slot", slot.dataset.kind];
  if (text.length > LONG_VALUE) classes.push("long");
  if (text !== "") classes.push(inside ? "filled" : "outside");
  const mark = state.markAt(index);
  if (mark) classes.push(mark);
  if (state.stored === index) classes.push("stored");
  if (state.from === index) classes.push("from");
  const className = classes.filter(Boolean).join(" ");
  if (slot.className !== className) slot.className = className;
  const said = text === "" ? words.empty : inside ? text : words.outside(text);
  const label = `${words.position(index + 1)}: ${said}`;
  if (slot.getAttribute("aria-label") !== label) slot.setAttribute("aria-label", label);
  return [text, inside];
}
