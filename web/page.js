// The seqlist page's wiring: the page-long parts (the views of the list,
// the stepper, the call log, the lab), a run of the program for each start
// (run.js), the language, the status line, what is said to a screen
// reader, the link's notices and what is said when something fails.
import { CallLog } from "./call_log.js";
import { ExerciseForm } from "./exercise_form.js";
import { FramesView } from "./frames_view.js";
import { gbkEncoder } from "./gbk.js";
import { Lab } from "./lab.js";
import { setLanguage, shownLanguage } from "./language.js";
import { LinkBox } from "./link_box.js";
import { ListView } from "./list_view.js";
import { batchPrompt, callLabel } from "./operations.js";
import { Practice } from "./practice.js";
import { oneFilePage } from "./program.js";
import { Run } from "./run.js";
import { Exercise, Session, linkAddress } from "./share.js";
import { StepSlots } from "./step_slots.js";
import { Stepper } from "./stepper.js";
import { WORDS } from "./words.js";
import { PROGRAM_SOURCE } from "built/program_source.js";

const $ = (id) => document.getElementById(id);
const elements = {
  transcript: $("transcript"),
  input: $("entry"),
  endInput: $("end-input"),
  pressKey: $("press-key"),
};
const status = $("status");
// The status while the program loads, in both languages, as the page
// stands before any script.
const loading = [...status.childNodes];
const failure = $("failure");
const notice = $("link-notice");
const again = $("again");
const announcer = $("announcer");
const encode = gbkEncoder();

const words = () => WORDS[shownLanguage()];
// A phone's keyboard for numbers where it has a minus sign; iOS's has none.
const iOS =
  /iPad|iPhone|iPod/.test(navigator.userAgent) ||
  (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
const numberInputMode = iOS ? "text" : "numeric";

// Says `text` once to a screen reader, politely: only at a change of the
// run's phase, a result of the lab, and a move of the stepper's.
let sayFrame = 0;
function announce(text) {
  cancelAnimationFrame(sayFrame);
  announcer.textContent = "";
  sayFrame = requestAnimationFrame(() => (announcer.textContent = text));
}

const view = new ListView($("list-view"), $("list-strip"), () => words().view);
const stepSlots = new StepSlots($("step-slots"), () => words().view);
// The same row in the lab, under a call's result.
const labSlots = new StepSlots($("lab-slots"), () => words().view);
const callLog = new CallLog($("call-log"), () => words().view);
const frames = new FramesView($("step-frames"), PROGRAM_SOURCE.functions, () => words().stepper);
const stepper = new Stepper(
  {
    section: $("stepper"),
    byLine: $("step-by-line"),
    byStore: $("step-by-store"),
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
  [view, stepSlots, labSlots, frames],
  () => words().stepper,
  announce,
);
const lab = new Lab(
  { section: $("lab"), operations: $("lab-operations"), result: $("lab-result") },
  () => words().lab,
  {
    describe: (call) => callLog.said(call),
    said: announce,
    inputMode: numberInputMode,
    consoleInput: elements.input,
  },
);
const practice = new Practice(
  {
    section: $("practice"),
    start: $("practice-start"),
    heading: $("practice-heading"),
    question: $("practice-question"),
    slots: $("practice-slots"),
    form: $("practice-store"),
    answer: $("practice-answer"),
    yesNo: $("practice-yes-no"),
    yes: $("practice-yes"),
    no: $("practice-no"),
    feedback: $("practice-feedback"),
    score: $("practice-score"),
    leave: $("practice-leave"),
  },
  () => words().practice,
  { stepper, announce, functions: PROGRAM_SOURCE.functions },
);
const exerciseForm = new ExerciseForm(
  {
    form: $("exercise-form"),
    list: $("exercise-list"),
    call: $("exercise-call"),
    link: $("exercise-link"),
    note: $("exercise-note"),
  },
  () => words().exercise,
  { by: () => stepper.by, announce },
);
// The parts that show a run, each told of a new one by begin(run).
const parts = [view, stepper, callLog, lab, practice, exerciseForm];

let run = null; // the run under way, or the one that ended
let statusWords = ["loading"]; // [name, ...arguments] of the status shown
let failureWords = null; // [name, ...arguments] of the failure shown
let noticeWords = null; // [name, ...arguments] of the link's notice shown
let entryNote = null; // [typed, sent] of the input box's note shown
// The session that the page's link carries, replayed by the next run: a
// run shared, or the run that sets up an exercise.
let linked = readLink(location.hash);

// The session of a link's fragment (with its "#"), or its refusal, or null
// where it carries none. A fragment that does not decode (a stray "%") is
// read as it stands: a link that cannot be read is refused, and the page
// starts all the same.
function readLink(hash) {
  let fragment = hash.slice(1);
  try {
    fragment = decodeURIComponent(fragment);
  } catch {
    // not percent-encoded as a URL's fragment is: kept as typed
  }
  const exercise = Exercise.read(fragment);
  if (exercise) return exercise.refused ? exercise : exercise.exercise.session();
  return Session.read(fragment);
}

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
  $("exercise-link").setAttribute("aria-label", w.exercise.field);
  stepper.relabel();
  practice.relabel();
  view.relabel();
  stepSlots.relabel();
  labSlots.relabel();
  callLog.relabel();
  lab.relabel();
  exerciseForm.relabel();
  say(...statusWords);
  if (failureWords) showFailure(...failureWords);
  if (noticeWords) showNotice(...noticeWords);
  shareBox.relabel();
  if (entryNote) host.halfWidth(...entryNote);
}

$("language").addEventListener("click", () => {
  setLanguage(shownLanguage() === "en" ? "zh" : "en");
  showLanguage();
});

// --- status, notices and failures ---

function textOf(table, [name, ...args]) {
  const text = table[name];
  return typeof text === "function" ? text(...args) : text;
}

function say(...named) {
  statusWords = named;
  if (named[0] === "loading") status.replaceChildren(...loading);
  else status.textContent = textOf(words().status, named);
}

function showNotice(...named) {
  noticeWords = named;
  notice.textContent = textOf(words().share, named);
  notice.hidden = false;
}

function hideNotice() {
  noticeWords = null;
  notice.hidden = true;
  notice.textContent = "";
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

// --- the run ---

// What the page shows of a run, as the run tells it.
const host = {
  begins(shown) {
    for (const part of parts) part.begin(shown);
  },

  phase(shown) {
    if (shown !== run) return;
    lab.update();
    if (shown.phase === "pause") {
      say("key");
      announce(words().said.pause);
    } else if (shown.phase === "lab") {
      say("call", shown.exitStatus);
      announce(words().said.ended(shown.exitStatus));
      again.hidden = false;
    } else if (shown.phase === "failed") {
      say("failed");
      elements.input.disabled = true;
      elements.endInput.disabled = true;
      elements.pressKey.hidden = true;
      again.hidden = true;
    }
  },

  // What the program waits for, as the status says it: the count (the
  // driver's read, outside any operation), an element of PutSeqList's
  // batch (with its position in the list), a key, the lab's next call.
  waiting(shown, kind) {
    if (kind === "call") {
      say("call", shown.exitStatus);
      elements.input.placeholder = words().placeholder;
      lab.update();
    } else if (kind === "line") {
      const call = shown.recorder.call;
      if (call && call.name === "PutSeqList") say("element", ...batchPrompt(call));
      else say(call || shown.phase === "lab" ? "line" : "count");
      // The lab's PutSeqList reads its batch from the console: the student
      // is taken there, told how many numbers it waits for.
      if (call && call.fromLab && call.name === "PutSeqList") {
        const [position, k, n] = batchPrompt(call);
        elements.input.placeholder = words().lab.batch(position, n - k + 1);
        elements.input.scrollIntoView({ block: "center" });
        elements.input.focus();
      }
    }
  },

  stepped() {
    stepper.recorded();
    practice.recorded();
  },

  callEnded(shown, call) {
    callLog.add(call);
    // A refused batch changes what the run does next; the console says the
    // rest.
    if (call.name === "PutSeqList" && call.steps.length === 0 && !call.fromLab) {
      announce(callLog.said(call));
    }
  },

  calling() {
    stepper.follow();
  },

  replayed(shown, outcome) {
    if (outcome.refused) {
      showNotice(outcome.refused);
      return;
    }
    if (outcome.stopped) {
      showNotice("mismatch", outcome.stopped, outcome.of);
      return;
    }
    const { step, by, exercise } = shown.replay;
    stepper.stepBy(by);
    if (exercise) {
      const [name, ...args] = exercise.call;
      practice.start(shown.recorder.calls.at(-1), false);
      showNotice("practising", exercise.list, callLabel(name, args));
      return;
    }
    const count = stepper.count;
    if (step > count) {
      showNotice("noSuchStep", step, count);
    } else {
      // Step 0 is none in particular: the stepper stands at the latest.
      if (step > 0) stepper.go(step);
      else stepper.follow();
      // Said once, as the alert it is.
      showNotice("replayed", stepper.at, count);
    }
  },

  failed(kind, what) {
    if (!failureWords) showFailure(kind, what);
  },

  // A line typed with full-width digits went as ASCII: the box says so.
  halfWidth(typed, sent) {
    entryNote = [typed, sent];
    $("entry-note").textContent = words().halfWidth(typed, sent);
  },
};

function start() {
  run?.close();
  again.hidden = true;
  elements.pressKey.hidden = true;
  elements.transcript.replaceChildren();
  elements.input.value = "";
  entryNote = null;
  $("entry-note").textContent = "";
  elements.input.disabled = false;
  if (document.activeElement !== $("language")) elements.input.focus();
  say("loading");
  if (linked?.refused) {
    showNotice(linked.refused, linked.version);
  } else if (linked) {
    showNotice("replaying");
  } else {
    // A run of the student's own: the last link's notice goes, and so does
    // the link from the address, so that a reload does not replay it.
    hideNotice();
    if (readLink(location.hash)) history.replaceState(null, "", location.href.split("#")[0]);
  }
  run = new Run({
    elements,
    encode,
    table: PROGRAM_SOURCE,
    linked: linked && !linked.refused ? linked : null,
    host,
  });
  linked = null;
  run.start();
}

// --- the user ---

elements.input.addEventListener("keydown", (event) => {
  if (!run) return;
  if (!run.takesInput) {
    if (event.key === "Enter" && !event.isComposing && run.phase === "lab") {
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
  if (!run || !run.takesInput || !/[\r\n]/.test(text)) return;
  event.preventDefault();
  run.console.paste(text);
});
elements.pressKey.addEventListener("click", () => {
  run?.console.continueAfterPause();
  elements.input.focus();
});
elements.endInput.addEventListener("click", () => {
  run?.console.endInput();
  elements.input.focus();
});
again.addEventListener("click", () => start());
// A link opened in the tab that shows the page already changes only its
// fragment: it is replayed as if the page were opened with it.
addEventListener("hashchange", () => {
  const read = readLink(location.hash);
  if (!read) return;
  linked = read;
  start();
});

// The run's link, made with 复制链接 (copy link).
const shareBox = new LinkBox(
  { field: $("link"), note: $("share-note") },
  () => words().share,
  announce,
);
$("copy-link").addEventListener("click", () => {
  const { address, local } = linkAddress();
  const link = run ? run.session.link(address, stepper.at, stepper.by) : null;
  if (link === null) shareBox.refuse("tooLong");
  else shareBox.show(link, local);
});

elements.input.inputMode = numberInputMode;
// The one-file page is the download itself.
if (oneFilePage) $("download").hidden = true;

showLanguage();
document.documentElement.dataset.started = "";
start();
// Served, the page is kept for use without a network (sw.js); the one-file
// page needs no keeping.
const served = location.protocol === "https:" || location.protocol === "http:";
if (served && !oneFilePage && "serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js").catch(() => {
    // kept for no visit but this one: it works all the same
  });
}
