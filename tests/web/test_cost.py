"""What the page costs as its recording grows, in headless Chromium at a
quarter of the processor's speed: a step on a long recording (a figure),
and a count-99 run typed line by line, during which no task takes 50 ms or
more. It runs alone among the tests (RUN_SERIAL), since other tests' load
would be counted too.

Usage: test_cost.py, with the paths of page_runs.py.
"""

from browser_page import BrowserTestCase
from demonstration import BATCH_LIMIT, numbers_to_the_limit
from page_runs import main
from transcript import ASK_COUNT, PAUSE, prompt

# The long tasks the page runs (50 ms or more), from its start.
LONG_TASKS = """
window.longTasks = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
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


class CostTest(BrowserTestCase):
    """What the recording costs as it grows: a step, and a run typed line by
    line, at a quarter of the processor's speed."""

    def test_a_step_on_a_long_recording(self):
        page = self.open()
        page.paste(numbers_to_the_limit())
        page.expect(PAUSE)
        page.view()
        self.slower_processor()
        count = page.go_to_step(1)
        costs = sorted(self.engine.async_script(STEP_COSTS, count))
        print(f"\nfigure: a step on a {count}-step recording at 4x slower: median "
              f"{costs[len(costs) // 2]:.2f} ms, slowest {costs[-1]:.2f} ms")

    def test_no_long_task_while_a_run_is_typed(self):
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": LONG_TASKS})
        page = self.open()
        self.slower_processor()
        page.answer(ASK_COUNT, str(BATCH_LIMIT))
        for position in range(1, BATCH_LIMIT + 1):
            page.answer(prompt(position), str(position))
        page.expect(PAUSE)
        long_tasks = page.script("return window.longTasks;")
        print(f"\nfigure: a count-{BATCH_LIMIT} run typed line by line at 4x slower: long tasks "
              f"{long_tasks}")
        self.assertEqual(long_tasks, [], "a task took 50 ms or more")


if __name__ == "__main__":
    main()
