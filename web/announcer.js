// The page's one voice to a screen reader besides its live regions: a
// polite status region that the parts hand what they have to say (a
// phase of the run, a lab call's result, a step reached, a question and
// its answer's result, a link's note). Each text is said once; a text
// handed over in the same frame as another replaces it.
export function announcerOf(region) {
  let frame = 0;
  return (text) => {
    cancelAnimationFrame(frame);
    region.textContent = "";
    frame = requestAnimationFrame(() => (region.textContent = text));
  };
}
