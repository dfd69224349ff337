// The one way the page's modules make an element: `tag`, with its class
// and its text where they are given.
export function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}
