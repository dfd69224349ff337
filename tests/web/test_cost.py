"""What the page costs as its recording grows, in headless Chromium: what a
step on a long recording writes, counted (a few things, not the whole
list), what a jump of the stepper does on a recording of thousands of
stores, counted too, and, at a quarter of the processor's speed, the time
a step takes (a figure) and a count-99 run typed line by line, whose long
tasks (50 ms or more) block the page for less than a phone's budget in
all. It runs
alone among the tests (RUN_SERIAL), since other tests' load would be
counted too.

The run's long tasks are a figure, and the check is their total blocking
time in the best of up to three runs, not that there is none: many of the
page's frames take about 50 ms at this speed, and the same build on the
same machine has them just past 50 ms in one run and not in the next, as
the machine's own speed varies.
Since a step's slots are drawn a few a frame, even a step that draws every
slot again stays within that budget; what a step writes is what catches
it.

Usage: test_cost.py, with the paths of page_runs.py.
"""

import statistics

from browser_page import BrowserTestCase
from demonstration import BATCH_LIMIT, CAPACITY
from page_runs import fragment, main
from transcript import ASK_COUNT, PAUSE, prompt

# Lighthouse's "good" total blocking time on a phone: the time past 50 ms of
# each long task, summed.
LONG_TASK_MS = 50
BLOCKING_BUDGET_MS = 200

# The long tasks the page runs, from its start: when each started and how
# long it took.
LONG_TASKS = """
window.longTasks = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
}).observe({type: "longtask", buffered: true});
"""

# The milliseconds each of `arguments[0]` moves of the slider takes, one
# step forward at a time from the first, the page drawn after each.
STEP_COSTS = """
const [count, done] = arguments;
const slider = document.getElementById("step-slider");
const costs = [];
let number = 1;
function next() {
  if (number > count) return done(costs);
  const started = performance.now();
  slider.value = String(number++);
  slider.dispatchEvent(new Event("input", {bubbles: true}));
  document.body.getBoundingClientRect();  // the layout the move needs
  costs.push(performance.now() - started);
  requestAnimationFrame(next);
}
next();
"""

# Counts, from now on, what is written in the view, its strip and the step's
# row: each attribute, text or child list changed.
COUNT_WRITES = """
window.writes = 0;
const counter = new MutationObserver((records) => (window.writes += records.length));
for (const id of ["list-view", "list-strip", "step-slots"]) {
  counter.observe(document.getElementById(id),
                  {subtree: true, childList: true, attributes: true, characterData: true});
}
"""

# Steps spread over the recording, each measured on its own.
SAMPLED_STEPS = 20
# The lab's batches of a long recording, as many as a link holds.
LONG_BATCHES = 30
# What one move of the stepper may do at the most, however far it goes and
# however long the recording: the stores between two of the copies the
# stepper keeps, and the copy. A move that replayed from the start, or
# from where the stepper stood, would do thousands.
JUMP_MOST_STORES = CAPACITY


class CostTest(BrowserTestCase):
    """What the recording costs as it grows: what a step writes, and, at a
    quarter of the processor's speed, a step's time and a run typed line by
    line."""

    def test_a_step_on_a_long_recording(self):
        page = self.open()
        page.paste_to_the_limit()
        page.view()
        self.slower_processor()
        count = page.go_to_step(1)
        costs = sorted(self.engine.async_script(STEP_COSTS, count))
        print(f"\nfigure: a step on a {count}-step recording at 4x slower: median "
              f"{costs[len(costs) // 2]:.2f} ms, slowest {costs[-1]:.2f} ms")

    def test_a_step_writes_only_what_it_changes(self):
        """One step forward writes what that step changed, as few things at
        the end of a long recording as at its start, not the whole list
        again. Counted, not timed, so that the machine's speed does not
        matter. The step that begins a call clears the marks of the call
        before, which may be every slot; a typical step writes a few."""
        page = self.open()
        page.paste_to_the_limit()
        page.view()
        page.script(COUNT_WRITES)
        count = page.go_to_step(1)
        writes = {}
        for number in range(2, count + 1, max(1, count // SAMPLED_STEPS)):
            page.go_to_step(number - 1)
            page.view_at_step()
            page.script("window.writes = 0;")
            page.go_to_step(number)
            page.view_at_step()
            writes[number] = page.script("return window.writes;")
        typical = statistics.median(writes.values())
        print(f"\nfigure: writes of a step on a {count}-step recording: median {typical}, "
              f"most {max(writes.values())}")
        self.assertLess(typical, CAPACITY, f"writes by step: {writes}")

    def test_a_jump_costs_the_same_however_long_the_recording(self):
        """A move of the slider, near or far, on a recording of thousands of
        stores (the lab's batches replayed from a link) does no more stores
        than on the sample's twelve: it starts from the nearest copy the
        stepper keeps, not from the start or from where it stood. Counted
        (the stores the stepper did or undid), in both kinds of step."""
        batch = [["InitList"], ["PutSeqList", BATCH_LIMIT], *["1\n"] * BATCH_LIMIT]
        session = {"a": ["0\n", 1, *batch * LONG_BATCHES], "s": 0}

        def long():
            page = self.open(f"index.html{fragment(session)}", question=None)
            page.wait(lambda: "已重放" in page.script(
                "return document.getElementById('link-notice').textContent;"), "not replayed",
                timeout=120)
            return page

        def short():
            page = self.open()
            page.run_the_sample()
            return page

        most = {}
        for name, opened in (("long", long), ("short", short)):
            page = opened()
            page.view()
            for kind in ("store", "line"):
                page.step_by(kind)
                count = page.go_to_step(1)
                work = []
                for target in (count, 2, count // 2, count // 2 + 1, count // 3, 1, count):
                    page.go_to_step(target)
                    work.append(int(page.script(
                        "return document.getElementById('stepper').dataset.work;")))
                    # The list reached by the jump is the one a step reaches.
                    jumped = page.view_at_step()
                    page.go_to_step(target - 1)
                    page.go_to_step(target)
                    self.assertEqual(page.view_at_step(), jumped, f"{name} {kind} {target}")
                most[name, kind] = (count, max(work))
        print(f"\nfigure: the most stores a move does: {most}")
        self.assertGreater(most["long", "store"][0], 30 * BATCH_LIMIT)
        for kind in ("store", "line"):
            self.assertLessEqual(most["long", kind][1], JUMP_MOST_STORES, most)

    def typed_run_long_tasks(self):
        """The long tasks of a count-99 run typed line by line at 4x slower,
        in a page of its own."""
        page = self.open()
        self.slower_processor()
        # The page's start-up (its code compiled, its slots first drawn) is
        # not the run; it is measured apart, as the first question's time.
        typed_from = page.script("return performance.now();")
        page.answer(ASK_COUNT, str(BATCH_LIMIT))
        for position in range(1, BATCH_LIMIT + 1):
            page.answer(prompt(position), str(position))
        page.expect(PAUSE)
        return [round(duration)
                for started, duration in page.script("return window.longTasks;")
                if started >= typed_from]

    def test_a_typed_run_keeps_within_the_blocking_budget(self):
        """The best of up to three runs. On a busy machine the same build
        has blocked for 10 ms in one run and past 300 ms in the next; a page
        that does too much for each answer blocks for seconds in every run."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": LONG_TASKS})
        runs = []
        for _ in range(3):
            long_tasks = self.typed_run_long_tasks()
            blocking = sum(duration - LONG_TASK_MS for duration in long_tasks)
            print(f"\nfigure: a count-{BATCH_LIMIT} run typed line by line at 4x slower: long "
                  f"tasks {long_tasks} ms, blocking {blocking} ms in all")
            runs.append((blocking, long_tasks))
            if blocking < BLOCKING_BUDGET_MS:
                break
        blocking, long_tasks = min(runs)
        self.assertLess(blocking, BLOCKING_BUDGET_MS, f"the long tasks: {long_tasks} ms")


if __name__ == "__main__":
    main()
