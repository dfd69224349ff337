// How the page's modules make their elements and find the page's own.

// The one way the page's modules make an element: `tag`, with its class
// and its text where they are given.
export function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// A part's elements by name (`names` split at spaces), each of id
// `${prefix}-${name}` (dashed), the section the prefix itself, but for those
// that `ids` names otherwise.
export function named(prefix, names, ids = {}) {
  const byId = (id) => document.getElementById(id);
  return Object.fromEntries(
    [...new Set(["section", ...names.split(" "), ...Object.keys(ids)])].map((name) => {
      const dashed = name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
      return [name, byId(ids[name] ?? (name === "section" ? prefix : `${prefix}-${dashed}`))];
    }),
  );
}
