// The seqlist page's wiring: the language, the program (seqlist.js and its
// WebAssembly, compiled once and instantiated afresh for every run, so that
// each run starts from an empty list), the console, the view of the list,
// the status line, and what is said when something fails.
"use strict";
(() => {
  const { WORDS, PageConsole, ListView, Recorder, Stepper, PROGRAM_SOURCE, gbkEncoder } =
    globalThis.SeqlistPage;
  const LANGUAGE_KEY = "seqlist-language";
  // The program's texts that the page recognises in its output, to say what
  // the program waits for.
  const PROGRAM = {
    countQuestion: "[WAITING] 请输入需要插入多少数据：",
    announcement: /请输入 (-?\d+) 个数据（/,
    elementPrompt: /正在输入第 (\d+) 个数据：$/,
  };
  // Enough of the output's end to hold the longest question.
  const TAIL_CHARACTERS = 200;

  const $ = (id) => document.getElementById(id);
  const elements = {
    transcript: $("transcript"),
    input: $("entry"),
    endInput: $("end-input"),
    pressKey: $("press-key"),
  };
  const status = $("status");
  const failure = $("failure");
  const again = $("again");
  const languageSwitch = $("language");
  const reducedMotion = matchMedia("(prefers-reduced-motion: reduce)");
  const encode = gbkEncoder();

  let language = chooseLanguage();
  const words = () => WORDS[language];
  const view = new ListView($("list-view"), $("list-strip"), () => words().view);
  const stepper = new Stepper(
    {
      count: $("step-count"),
      store: $("step-store"),
      slider: $("step-slider"),
      home: $("step-home"),
      back: $("step-back"),
      play: $("step-play"),
      forward: $("step-forward"),
      end: $("step-end"),
      source: $("source"),
    },
    PROGRAM_SOURCE,
    view,
    () => words().stepper,
    () => reducedMotion.matches,
  );

  let current = null; // the console of the run under way, or of the run that ended
  let statusWords = ["loading"]; // [name, ...arguments] of the status shown
  let failureWords = null; // [name, ...arguments] of the failure shown
  let compiled = null; // the program's WebAssembly module, once compiled
  let run = null; // what the page knows of the run's output

  // --- language ---

  // The choice made with the switch; otherwise the first of the browser's
  // languages that is Chinese or English; otherwise Chinese.
  function chooseLanguage() {
    try {
      const saved = localStorage.getItem(LANGUAGE_KEY);
      if (saved in WORDS) return saved;
    } catch {
      // no storage (a file opened in a private window, say)
    }
    for (const tag of navigator.languages ?? [navigator.language]) {
      const primary = String(tag).toLowerCase().split("-")[0];
      if (primary in WORDS) return primary;
    }
    return "zh";
  }

  function showLanguage() {
    const w = words();
    document.documentElement.lang = language === "zh" ? "zh-CN" : "en";
    document.title = w.title;
    $("heading").textContent = w.heading;
    $("intro").textContent = w.intro;
    languageSwitch.textContent = w.switchLabel;
    languageSwitch.lang = language === "zh" ? "en" : "zh-CN";
    languageSwitch.title = w.switchTitle;
    $("run").setAttribute("aria-label", w.console);
    elements.transcript.setAttribute("aria-label", w.transcript);
    elements.input.setAttribute("aria-label", w.input);
    elements.input.placeholder = w.placeholder;
    elements.endInput.textContent = w.endInput;
    elements.endInput.title = w.endInputTitle;
    elements.pressKey.textContent = w.pressKey;
    elements.pressKey.title = w.pressKeyTitle;
    again.textContent = w.again;
    $("download").textContent = w.download;
    const s = w.stepper;
    $("stepper-heading").textContent = s.heading;
    $("stepper-intro").textContent = s.intro;
    $("step-slider").setAttribute("aria-label", s.slider);
    for (const name of ["home", "back", "forward", "end"]) $(`step-${name}`).textContent = s[name];
    stepper.relabel();
    say(...statusWords);
    if (failureWords) showFailure(...failureWords);
    view.relabel();
  }

  languageSwitch.addEventListener("click", () => {
    language = language === "zh" ? "en" : "zh";
    try {
      localStorage.setItem(LANGUAGE_KEY, language);
    } catch {
      // remembered for this visit only
    }
    showLanguage();
  });

  // --- status and failures ---

  function say(name, ...args) {
    statusWords = [name, ...args];
    const text = words().status[name];
    status.textContent = typeof text === "function" ? text(...args) : text;
  }

  function showFailure(name, ...args) {
    failureWords = [name, ...args];
    const text = words().failure[name];
    failure.replaceChildren(
      document.createTextNode(typeof text === "function" ? text(...args) : text),
      document.createElement("br"),
      document.createTextNode(words().failure.advice),
    );
    failure.hidden = false;
  }

  function fail(name, ...args) {
    if (failureWords) return;
    showFailure(name, ...args);
    say("failed");
    elements.input.disabled = true;
    elements.endInput.disabled = true;
    elements.pressKey.hidden = true;
    again.hidden = true;
  }

  // --- the program ---

  // The program's module, compiled once: from the one-file page's own copy,
  // or fetched beside the page.
  function compileProgram() {
    if (compiled) return compiled;
    if (typeof globalThis.SEQLIST_WASM === "string") {
      const bytes = Uint8Array.from(atob(globalThis.SEQLIST_WASM), (c) => c.charCodeAt(0));
      compiled = WebAssembly.compile(bytes);
    } else if (location.protocol === "file:") {
      compiled = Promise.reject(new Error("file"));
    } else {
      compiled = fetch("seqlist.wasm").then((response) => {
        if (!response.ok) throw new Error("wasm");
        // Some servers send the wrong type for .wasm, which streaming refuses.
        return WebAssembly.compileStreaming(response.clone()).catch(() =>
          response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)),
        );
      });
    }
    return compiled;
  }

  // What the page takes from the output of the run under way.
  function newRun() {
    return {
      tail: "", // the output's end
      announced: 0, // the count PutSeqList announced
    };
  }

  // What the program asks for, from its last words.
  function asked() {
    if (run.tail.endsWith(PROGRAM.countQuestion)) return ["count"];
    const prompt = run.tail.match(PROGRAM.elementPrompt);
    if (prompt) return ["element", Number(prompt[1]), run.announced];
    return ["line"];
  }

  function heard(text) {
    run.tail = (run.tail + text).slice(-TAIL_CHARACTERS);
    const announcement = text.match(PROGRAM.announcement);
    if (announcement) run.announced = Number(announcement[1]);
    view.update();
  }

  async function start() {
    again.hidden = true;
    elements.pressKey.hidden = true;
    elements.endInput.disabled = false;
    elements.transcript.replaceChildren();
    elements.input.value = "";
    run = newRun();
    say("loading");
    const recorder = new Recorder(PROGRAM_SOURCE, {
      step: () => stepper.recorded(),
      callEnded: (call) => view.callEnded(call),
    });
    stepper.reset(recorder.steps);
    const pageConsole = new PageConsole(elements, encode, {
      waiting: (kind) => say(...(kind === "key" ? ["key"] : asked())),
      wrote: heard,
      store: (address) => recorder.store(address),
      block: (guard) => recorder.block(guard),
      enter: (name, args) => recorder.enter(name, args),
      leave: (result) => recorder.leave(result),
      settle: () => recorder.settle(),
      list: (list) => {
        recorder.attach(list);
        view.attach(list);
      },
      ended: (exitStatus) => {
        say("ended", exitStatus);
        again.hidden = false;
      },
    });
    current = pageConsole;
    let module;
    try {
      module = await compileProgram();
    } catch (error) {
      fail(error.message === "file" ? "file" : "wasm");
      return;
    }
    try {
      await globalThis.createSeqlist({
        seqlistPage: pageConsole,
        instantiateWasm(imports, done) {
          WebAssembly.instantiate(module, imports).then(
            (instance) => done(instance, module),
            (error) => fail("abort", String(error)),
          );
          return {};
        },
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
        onAbort: (what) => fail("abort", String(what)),
      });
    } catch (error) {
      fail("abort", String(error));
      return;
    }
    if (document.activeElement !== languageSwitch) elements.input.focus();
  }

  // --- the user ---

  elements.input.addEventListener("keydown", (event) => {
    if (!current) return;
    if (current.finished) {
      if (event.key === "Enter" && !event.isComposing) {
        event.preventDefault();
        start();
      }
      return;
    }
    if (current.key(event)) event.preventDefault();
  });
  // A paste within one line is the input box's own; one with line breaks
  // sends its lines, which an input box would join.
  elements.input.addEventListener("paste", (event) => {
    const text = event.clipboardData.getData("text/plain");
    if (!current || current.finished || !/[\r\n]/.test(text)) return;
    event.preventDefault();
    current.paste(text);
  });
  elements.pressKey.addEventListener("click", () => {
    current?.continueAfterPause();
    elements.input.focus();
  });
  elements.endInput.addEventListener("click", () => {
    current?.endInput();
    elements.input.focus();
  });
  again.addEventListener("click", () => start());

  // A phone's keyboard for numbers where it has a minus sign; iOS's has none.
  const iOS =
    /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  elements.input.inputMode = iOS ? "text" : "numeric";

  // The one-file page is the download itself.
  if (typeof globalThis.SEQLIST_WASM === "string") $("download").hidden = true;

  showLanguage();
  document.documentElement.classList.remove("starting");
  if (typeof globalThis.createSeqlist !== "function") {
    fail("script");
  } else {
    start();
  }
})();
