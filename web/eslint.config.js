// ESLint's checks of the page's JavaScript, run by the eslint test: its
// recommended rules (among them no-undef and no-unused-vars, which check
// every import is defined and used), for modules that run in a browser.
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.browser },
  },
  {
    // Classic scripts: the service worker, and Emscripten's JS library, run
    // inside seqlist.js with its names.
    files: ["**/service_worker.js", "**/list_record.js"],
    languageOptions: { sourceType: "script" },
  },
  {
    files: ["**/list_record.js"],
    languageOptions: {
      globals: { mergeInto: "readonly", LibraryManager: "readonly", Module: "readonly" },
    },
  },
  {
    files: ["**/eslint.config.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
];
