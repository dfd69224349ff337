// The seqlist page's wiring: its elements to the page-long parts (the
// status line, the views of the list, the stepper, the call log, the lab,
// practice, the fault hunt, a student's own code, the exercise form, a set
// of exercises and a class's results), which a run of the program (run.js) tells of itself;
// the language; and a run for each start.
import { announcerOf } from "./announcer.js";
import { named } from "./element.js";
import { CallLog } from "./call_log.js";
import { ClassResults } from "./class_results.js";
import { ExerciseForm } from "./exercise_form.js";
import { ExerciseSetPanel } from "./exercise_set.js";
import { FaultHunt } from "./fault_hunt.js";
import { FramesView } from "./frames_view.js";
import { gbkEncoder } from "./gbk.js";
import { Lab } from "./lab.js";
import { setLanguage, shownLanguage } from "./language.js";
import { LinkBox } from "./link_box.js";
import { ListView } from "./list_view.js";
import { Practice } from "./practice.js";
import { oneFilePage } from "./program.js";
import { Run } from "./run.js";
import { forgetLink, linkAddress, readLink } from "./share.js";
import { StatusLine } from "./status_line.js";
import { StepSlots } from "./step_slots.js";
import { StudentCode } from "./student_code.js";
import { Stepper } from "./stepper.js";
import { Veil } from "./veil.js";
import { WORDS } from "./words.js";
import { programTable } from "./program_table.js";
import { PROGRAM_SOURCE as WRITTEN } from "built/program_source.js";

const PROGRAM_SOURCE = programTable(WRITTEN);
const $ = (id) => document.getElementById(id);

const elements = {
  transcript: $("transcript"),
  input: $("entry"),
  endInput: $("end-input"),
  pressKey: $("press-key"),
};
const again = $("again");
const encode = gbkEncoder();
// What a run of the program takes, for the parts that make runs of their own.
const program = { table: PROGRAM_SOURCE, encode };
const announce = announcerOf($("announcer"));

const words = () => WORDS[shownLanguage()];
// A phone's keyboard for numbers where it has a minus sign; iOS's has none.
const iOS =
  /iPad|iPhone|iPod/.test(navigator.userAgent) ||
  (navigator.platform === "MacIntel" && navigator.maxTouchPoints > 1);
const numberInputMode = iOS ? "text" : "numeric";

const view = new ListView($("list-view"), $("list-strip"), () => words().view);
const stepSlots = new StepSlots($("step-slots"), () => words().view);
const callLog = new CallLog($("call-log"), () => words().view, announce);
const frames = new FramesView($("step-frames"), PROGRAM_SOURCE.functions, () => words().stepper);
const stepper = new Stepper(
  named("step", "byLine byStore count store slider home back play forward end", {
    section: "stepper",
    source: "source",
  }),
  PROGRAM_SOURCE,
  [view, stepSlots, frames],
  () => words().stepper,
  announce,
);
const lab = new Lab(named("lab", "operations result outcome slots"), () => words().lab, {
  rowWords: () => words().view,
  placeholder: () => words().placeholder,
  describe: (call) => callLog.sentence(call),
  announce,
  inputMode: numberInputMode,
  consoleInput: elements.input,
});
const practice = new Practice(
  named(
    "practice",
    "start heading question slots form answer yesNo yes no feedback score tries again leave",
    { form: "practice-store" },
  ),
  () => words().practice,
  {
    stepper,
    announce,
    functions: PROGRAM_SOURCE.functions,
    tryAgain: () => (sets.active ? sets.again() : startLinked()),
    program,
  },
);
const exerciseForm = new ExerciseForm(
  named("exercise", "form list call newList fault findsFault perStudent add setNote link note"),
  () => words().exercise,
  { by: () => stepper.by, announce, program },
);
const hunt = new FaultHunt(
  named(
    "hunt",
    "heading intro form index e note tries lines source feedback found link linkNote copy",
  ),
  () => words().hunt,
  { program, announce },
);
// A set of exercises in one link, worked through in order.
const sets = new ExerciseSetPanel(
  named("set", "heading numberForm number lists scores next handIn code"),
  () => words().set,
  { startSession: (session) => startWith(session), announce },
);
const classResults = new ClassResults(
  named("class", "open codes score status table csv"),
  () => words().classes,
  { program, announce },
);
// A student's own code beside the program's, from scripts/check's link.
const studentCode = new StudentCode(
  named("student", "heading summary stores source sourceHeading"),
  () => words().code,
  { stepper, announce },
);
// The run's link, made with 复制链接 (copy link).
const shareBox = new LinkBox(
  { field: $("link"), note: $("share-note") },
  () => words().share,
  announce,
);
const statusLine = new StatusLine(
  {
    status: $("status"),
    entryNote: $("entry-note"),
    notice: $("link-notice"),
    failure: $("failure"),
    again,
  },
  words,
  { announce, stepper },
);
const veil = new Veil();
// The page's parts, each told of every run by the run itself, and each
// relabelled when the language changes. The veil goes before any part
// draws what a replay gave it; the stepper moves before practice and the
// status line hear of a replay, which tell from where it stands.
const parts = [
  veil,
  view,
  stepSlots,
  frames,
  stepper,
  callLog,
  lab,
  practice,
  hunt,
  studentCode,
  exerciseForm,
  sets,
  classResults,
  shareBox,
  statusLine,
];

let run = null; // the run under way, or the one that ended
// The session that the page's link carries, replayed by the next run: a
// run shared, or the run that sets up an exercise.
let linked = readLink(location.hash);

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
  for (const part of parts) part.relabel?.();
}

$("language").addEventListener("click", () => {
  setLanguage(shownLanguage() === "en" ? "zh" : "en");
  showLanguage();
});

// --- the run ---

function start() {
  // A set of exercises: its panel starts each of its runs (startWith).
  if (linked?.set) {
    sets.open(linked.set);
    linked = null;
    veil.lift();
    return;
  }
  run?.close();
  statusLine.start(linked);
  // A run of the student's own: the link goes from the address.
  if (!linked) forgetLink();
  run = new Run({
    elements,
    encode,
    table: PROGRAM_SOURCE,
    linked: linked && !linked.refused ? linked : null,
    parts,
  });
  // Nothing to replay (a link refused as it was read, or none): nothing to wait for.
  if (!run.replay) veil.lift();
  linked = null;
  if (document.activeElement !== $("language")) elements.input.focus();
  run.start();
}

// A run that replays the link in the page's address (the exercise's next
// try, say), where it carries one; another link than a set's ends the set.
function startLinked() {
  const read = readLink(location.hash);
  if (!read) return;
  if (!read.set) sets.close();
  startWith(read);
}

// A run that replays `session` (or a set's first exercise).
function startWith(session) {
  linked = session;
  start();
}

// --- the user ---

elements.input.addEventListener("keydown", (event) => {
  if (!run) return;
  if (!run.takesInput) {
    // While a call is practised, nothing here starts another run.
    if (event.key === "Enter" && !event.isComposing && run.phase === "lab" && !run.practised) {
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
addEventListener("hashchange", startLinked);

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
// page needs no keeping. Each visit asks for a new build's worker: one that
// could not keep a deploy whole while it was being copied tries again.
const served = location.protocol === "https:" || location.protocol === "http:";
if (served && !oneFilePage && "serviceWorker" in navigator) {
  navigator.serviceWorker
    .register("sw.js")
    .then((registration) => registration.update())
    .catch(() => {
      // kept for no visit but this one: it works all the same
    });
}
