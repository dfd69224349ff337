// The seqlist page's wiring: the language, the program (seqlist.js and its
// WebAssembly, compiled once and instantiated afresh for every run, so that
// each run starts from an empty list) and its port, the console, the
// recording with the stepper and the views of the list, the lab, a link
// that replays the run, the status line, what is said to a screen reader,
// and what is said when something fails.
"use strict";
(() => {
  const page = globalThis.SeqlistPage;
  const { WORDS, PageConsole, Recorder, ListView, StepSlots, CallLog, Stepper, ProgramPort } = page;
  const { Lab, Session, Replay, PROGRAM_SOURCE, gbkEncoder, element } = page;
  // A script of the page's that did not load, or failed as it ran, leaves
  // its part missing: the page does not start, and says so (index.html).
  const parts = { WORDS, PageConsole, Recorder, ListView, StepSlots, CallLog, Stepper };
  Object.assign(parts, { ProgramPort, Lab, Session, Replay, PROGRAM_SOURCE, gbkEncoder, element });
  const missing = Object.keys(parts).filter((name) => !parts[name]);
  if (missing.length > 0) throw new Error(`the page's parts ${missing.join(", ")} are missing`);

  const $ = (id) => document.getElementById(id);
  const elements = {
    transcript: $("transcript"),
    input: $("entry"),
    endInput: $("end-input"),
    pressKey: $("press-key"),
  };
  const status = $("status");
  const failure = $("failure");
  const notice = $("link-notice");
  const again = $("again");
  const announcer = $("announcer");
  const encode = gbkEncoder();
  // The one-file page carries the program's WebAssembly inside it.
  const oneFilePage = typeof globalThis.SEQLIST_WASM === "string";

  const words = () => WORDS[document.documentElement.lang === "en" ? "en" : "zh"];
  // A phone's keyboard for numbers where it has a minus sign; iOS's has none.
  const iOS =
    /iPad|iPhone|iPod/.test(navigator.userAgent) ||
    (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
  const numberInputMode = iOS ? "text" : "numeric";

  // Says `text` once to a screen reader, politely: only at a change of the
  // run's state, a result of the lab, and a move of the stepper's.
  let sayFrame = 0;
  function announce(text) {
    cancelAnimationFrame(sayFrame);
    announcer.textContent = "";
    sayFrame = requestAnimationFrame(() => (announcer.textContent = text));
  }

  const view = new ListView($("list-view"), $("list-strip"), () => words().view);
  const stepSlots = new StepSlots($("step-slots"), () => words().view);
  const callLog = new CallLog(
    $("call-log"),
    () => words().view,
    () => ({
      batchLimit: current.record?.batchLimit ?? 0,
    }),
  );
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
    [view, stepSlots],
    () => words().stepper,
    announce,
  );
  const lab = new Lab(
    { section: $("lab"), operations: $("lab-operations"), result: $("lab-result") },
    () => words().lab,
    {
      calling(name, args) {
        current.session.called(name, args);
        stepper.follow();
      },
      said: announce,
    },
  );

  // The run under way, or the one that ended: its console, recorder, port,
  // session, the record the program handed over, and the replay feeding it.
  let current = {};
  let statusWords = ["loading"]; // [name, ...arguments] of the status shown
  let failureWords = null; // [name, ...arguments] of the failure shown
  let noticeWords = null; // [name, ...arguments] of the link's notice shown
  let compiled = null; // the program's WebAssembly module, once compiled
  // The session that the page's link carries, replayed by the first run.
  let linked = Session.read(decodeURIComponent(location.hash.slice(1)));

  // --- language ---

  function showLanguage() {
    const w = words();
    document.title = w.title;
    $("language").title = w.switchTitle;
    $("run").setAttribute("aria-label", w.console);
    elements.transcript.setAttribute("aria-label", w.transcript);
    elements.input.setAttribute("aria-label", w.input);
    elements.input.placeholder = w.placeholder;
    elements.endInput.title = w.endInputTitle;
    elements.pressKey.title = w.pressKeyTitle;
    $("step-slider").setAttribute("aria-label", w.stepper.slider);
    $("link").setAttribute("aria-label", w.share.field);
    stepper.relabel();
    view.relabel();
    stepSlots.relabel();
    callLog.relabel();
    lab.relabel();
    say(...statusWords);
    if (failureWords) showFailure(...failureWords);
    if (noticeWords) showNotice(...noticeWords);
  }

  $("language").addEventListener("click", () => {
    page.setLanguage(document.documentElement.lang === "en" ? "zh" : "en");
    showLanguage();
  });

  // --- status, notices and failures ---

  function textOf(table, [name, ...args]) {
    const text = table[name];
    return typeof text === "function" ? text(...args) : text;
  }

  function say(...named) {
    statusWords = named;
    status.textContent = textOf(words().status, named);
  }

  function showNotice(...named) {
    noticeWords = named;
    notice.textContent = textOf(words().share, named);
    notice.hidden = false;
  }

  function showFailure(name, ...args) {
    failureWords = [name, ...args];
    failure.replaceChildren(
      document.createTextNode(textOf(words().failure, failureWords)),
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
    if (oneFilePage) {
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

  // What the program waits for, as the status says it: the count (the
  // driver's read, outside any operation), an element of PutSeqList's batch
  // (with its position in the list), a key, the lab's next call.
  function waiting(kind) {
    const run = current;
    if (kind === "key") {
      say("key");
      announce(words().said.pause);
    } else if (kind === "call") {
      run.console.finish();
      say("call", run.exitStatus);
      lab.showBusy();
    } else {
      const call = run.recorder.call;
      if (call && call.name === "PutSeqList") {
        const stored = call.steps.filter((s) => s.field === "data").length;
        say("element", call.lengthBefore + stored + 1, stored + 1, call.args[0]);
      } else {
        say(call || run.ended ? "line" : "count");
      }
    }
    run.replay?.waiting(kind);
  }

  // The program has handed over its record and what can be done to it.
  function listed(record) {
    const run = current;
    run.record = record;
    stepper.reset(run.recorder.steps, record.capacity);
    lab.attach(run.port, numberInputMode);
    if (run.replay && !run.replay.fits(record.operations)) {
      showNotice("malformed");
      run.replay = null;
    }
  }

  function ended(exitStatus) {
    const run = current;
    run.ended = true;
    run.exitStatus = exitStatus;
    run.console.finish();
    say("call", exitStatus);
    announce(words().said.ended(exitStatus));
    again.hidden = false;
    callLog.labBegins();
    lab.open();
  }

  function callEnded(call) {
    callLog.add(call);
    const sentence = callLog.said(call);
    lab.callEnded(call, CallLog.written(call), sentence);
    // A refused batch changes what the run does next; the console says the
    // rest.
    if (call.name === "PutSeqList" && call.steps.length === 0 && !current.ended) {
      announce(sentence);
    }
  }

  function replayEnded(run, outcome) {
    if (outcome.stopped) {
      showNotice("mismatch", outcome.stopped, outcome.of);
      return;
    }
    const count = run.recorder.steps.length;
    const step = run.replay.step;
    if (step > count) {
      showNotice("noSuchStep", step, count);
    } else {
      if (step > 0) stepper.go(step);
      showNotice("replayed", step, count);
      announce(notice.textContent);
    }
  }

  async function start() {
    current.port?.close();
    again.hidden = true;
    elements.pressKey.hidden = true;
    elements.transcript.replaceChildren();
    elements.input.value = "";
    elements.input.disabled = false;
    if (document.activeElement !== $("language")) elements.input.focus();
    say("loading");
    const session = new Session();
    const run = { session, ended: false, record: null, replay: null };
    run.console = new PageConsole(elements, encode, (entry) => session.taken(entry));
    run.recorder = new Recorder(PROGRAM_SOURCE, {
      step: () => stepper.recorded(),
      callEnded,
    });
    run.port = new ProgramPort(run.console, run.recorder, view, { listed, waiting, ended });
    stepper.reset(run.recorder.steps, 0);
    if (linked && !linked.refused) {
      run.replay = new Replay(
        linked,
        {
          line: (text) => run.console.type(text),
          end: () => run.console.end(),
          key: () => run.console.continueAfterPause(),
          call: (name, args) => lab.call(name, args),
        },
        (outcome) => replayEnded(run, outcome),
      );
      showNotice("replaying");
    } else if (linked?.refused) {
      showNotice(linked.refused, linked.version);
    }
    linked = null;
    current = run;
    callLog.clear();
    let module;
    try {
      module = await compileProgram();
    } catch (error) {
      fail(error.message === "file" ? "file" : "wasm");
      return;
    }
    try {
      await globalThis.createSeqlist({
        port: run.port,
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
    }
  }

  // --- the user ---

  elements.input.addEventListener("keydown", (event) => {
    const run = current;
    if (!run.console) return;
    if (run.console.finished) {
      if (event.key === "Enter" && !event.isComposing && !failureWords) {
        event.preventDefault();
        start();
      }
      return;
    }
    if (run.console.key(event)) event.preventDefault();
  });
  // A paste within one line is the input box's own; one with line breaks
  // sends its lines, which an input box would join.
  elements.input.addEventListener("paste", (event) => {
    const text = event.clipboardData.getData("text/plain");
    if (!current.console || current.console.finished || !/[\r\n]/.test(text)) return;
    event.preventDefault();
    current.console.paste(text);
  });
  elements.pressKey.addEventListener("click", () => {
    current.console?.continueAfterPause();
    elements.input.focus();
  });
  elements.endInput.addEventListener("click", () => {
    current.console?.endInput();
    elements.input.focus();
  });
  again.addEventListener("click", () => start());

  $("copy-link").addEventListener("click", async () => {
    const note = $("share-note");
    const field = $("link");
    const address = location.href.split("#")[0];
    const link = current.session ? current.session.link(address, stepper.at) : null;
    if (link === null) {
      note.textContent = words().share.tooLong;
      announce(note.textContent);
      return;
    }
    field.value = link;
    try {
      await navigator.clipboard.writeText(link);
      note.textContent = words().share.copied;
    } catch {
      field.select();
      note.textContent = words().share.shown;
    }
    announce(note.textContent);
  });

  elements.input.inputMode = numberInputMode;
  // The one-file page is the download itself.
  if (oneFilePage) $("download").hidden = true;

  showLanguage();
  page.started = true;
  if (typeof globalThis.createSeqlist !== "function") {
    fail("script");
  } else {
    start();
  }
  // Served, the page is kept for use without a network (sw.js); the one-file
  // page needs no keeping.
  const served = location.protocol === "https:" || location.protocol === "http:";
  if (served && !oneFilePage && "serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {
      // kept for no visit but this one: it works all the same
    });
  }
})();
