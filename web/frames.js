// The program's frames at a moment of the recording (recorder.js), as a
// debugger shows them: the operation that runs, with its int parameters
// and locals as they are there, and who called it, the driver at its line
// (RunDemonstration, with its own ints) or the lab; or the driver alone,
// between its calls. A frame's ints are the ones its line's probe had in
// scope: a local shows once its scope has begun and goes when it ends.

// The ints of a line event, named as in the source: {name, text}, where an
// optional (its probe's local marked "?") that holds no value is
// std::nullopt. Every int shows whole,
// -2147483648 too: a probe hands over whether an optional has a value
// apart from the value.
function intsOf(line) {
  const ints = [];
  let k = 0;
  for (const local of line.probe.locals) {
    if (local.endsWith("?")) {
      const has = line.values[k++];
      const value = line.values[k++];
      ints.push({ name: local.slice(0, -1), text: has ? String(value) : "std::nullopt" });
    } else {
      ints.push({ name: local, text: String(line.values[k++]) });
    }
  }
  return ints;
}

// The ints of `line`, each marked `changed` where it has changed since the
// frame's line before, or has just come into scope; none where `still`.
function localsOf(line, still) {
  const before =
    still || !line.before ? null : new Map(intsOf(line.before).map((i) => [i.name, i]));
  return intsOf(line).map((int) => ({
    ...int,
    changed: before !== null && before.get(int.name)?.text !== int.text,
  }));
}

// The frames at `event` (a line event or a store), innermost first: {name,
// number, file, line, label (the call as C++, or null), lab (whether the
// lab called it), locals, list: the record's parameter {name,
// byReference} or null}. `functions`: the table's functions.
export function framesAt(event, functions) {
  if (!event) return [];
  const line = event.kind === "line" ? event : event.lineEvent;
  const call = event.call;
  const frame = (name, at, locals, label, number = 0) => ({
    name,
    number, // the call's number in the recording; 0 for the driver's frame
    file: functions[name]?.shown ?? functions[name]?.file ?? "",
    line: at,
    label,
    lab: false,
    locals,
    list: functions[name]?.list ?? null,
  });
  if (!call) {
    return line ? [frame(line.probe.function, line.line, localsOf(line, false), null)] : [];
  }
  // At a store the ints are its line's, unchanged by the store.
  const locals = line ? localsOf(line, event !== line) : [];
  const frames = [frame(call.name, event.line, locals, call.label, call.number)];
  const caller = call.caller;
  if (caller) {
    frames.push(frame(caller.probe.function, caller.line, localsOf(caller, true), null));
  } else if (call.fromLab) {
    frames.push({ ...frame("", 0, [], null), lab: true });
  }
  return frames;
}
