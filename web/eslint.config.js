// ESLint's checks of the page's JavaScript, run by the lint_js test: its
// recommended rules, for scripts that run in a browser.
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "script", globals: globals.browser },
  },
  {
    // Emscripten's JS library: run inside seqlist.js, with its names.
    files: ["**/list_record.js"],
    languageOptions: {
      globals: { mergeInto: "readonly", LibraryManager: "readonly", Module: "readonly" },
    },
  },
  {
    files: ["**/eslint.config.js"],
    languageOptions: { globals: globals.node },
  },
];
