// The page's language, Chinese ("zh") or English ("en"): the one that the
// first script of index.html chose before the first paint, and which that
// script also switches and remembers (it keeps the reader's choice).
export function shownLanguage() {
  return document.documentElement.lang === "en" ? "en" : "zh";
}

export function setLanguage(language) {
  globalThis.SeqlistPage.setLanguage(language);
}
