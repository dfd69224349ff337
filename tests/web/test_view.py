"""The view of the list, in headless Chromium: the slots, the length, the
strip beside the console, the marks of a call, the sentence on the step's
call and the run's calls, all drawn from the program's own recording, and
every value readable.

Usage: test_view.py, with the paths of page_runs.py.
"""

from browser_page import ENTER, BrowserTestCase
from demonstration import BATCH_LIMIT, CAPACITY, INSERT_POSITION, with_insertion
from page_runs import PATHS, main, numbered
from transcript import ASK_COUNT, PAUSE, listing, prompt

# What a slot says to a screen reader, and whether its value is whole in it.
SLOT = """
const slot = document.querySelector(`#list-view .slot[data-position="${arguments[0]}"]`);
const value = slot.querySelector(".value");
const box = slot.getBoundingClientRect();
const inner = value.getBoundingClientRect();
return {
  label: slot.getAttribute("aria-label"),
  text: value.textContent,
  whole: value.scrollWidth <= value.clientWidth + 1 && inner.left >= box.left - 1 &&
         inner.right <= box.right + 1 && inner.bottom <= box.bottom + 1,
};
"""


class ViewTest(BrowserTestCase):
    """The view of the slots, as the program's recording has them."""

    def test_the_sample_run(self):
        page = self.open()
        self.assertEqual(page.view()["slots"], CAPACITY)
        page.answer(ASK_COUNT, "5")
        for position in (1, 2, 3):
            page.answer(prompt(position), str(position))
        page.expect(prompt(4))
        during = page.view()
        self.assertEqual((during["length"], during["values"]), (0, []),
                         "the batch showed in the list before its end")
        self.assertEqual(during["outside"], numbered([1, 2, 3]), "the stores were not shown")
        self.assertEqual(during["batch"], [1, 2, 3])
        page.type("4" + ENTER)
        page.answer(prompt(5), "5")
        page.expect(listing(1, 2, 0, 3, 4, 5))
        after = page.view()
        self.assertEqual(after["length"], 6)
        self.assertEqual(after["lengthShown"], "6", "the visible length is not the length")
        self.assertEqual(after["values"], numbered([1, 2, 0, 3, 4, 5]))
        self.assertEqual(after["withValue"], 6, "a slot at or above the length shows a value")
        self.assertEqual((after["inserted"], after["moved"]), ([3], [4, 5, 6]))
        self.assertIn("[ 1 2 0 3 4 5 ]", after["strip"])
        self.assertIn("位置 3–5", after["step"])
        self.screenshot(PATHS.screenshots, "web-sample-run.png")
        self.screenshot(PATHS.screenshots, "web-list-view.png", "list-view")

    def test_the_visible_length_follows_the_length(self):
        page = self.open()
        page.run_to_the_pause([7, 8, 9])
        for step, length in ((1, "0"), (4, "0"), (5, "3"), (7, "3"), (8, "4")):
            page.go_to_step(step)
            self.assertEqual(page.script("return document.getElementById('list-length')"
                                         ".textContent;"), length, f"at step {step}")

    def test_what_the_calls_say(self):
        """Each call as C++ with its result, and what it did in a sentence."""
        cases = [
            ("a refused batch", 150, [], ["PutSeqList(L, 150)", "150", str(BATCH_LIMIT)], 0),
            ("a refused insertion", 2, [7, 8],
             ["InsertList(L, 3, 0) → 0", "位置 3 不存在", "表长为 2"], 2),
            ("one element moved", 3, [7, 8, 9], ["InsertList(L, 3, 0) → 1", "位置 3 的 1 个元素"], 4),
            ("a batch at its positions", 2, [4, 5], ["2 个数据存入位置 1–2"], 2),
        ]
        for name, count, elements, words, length in cases:
            with self.subTest(name):
                page = self.open()
                page.answer(ASK_COUNT, str(count))
                for position, e in enumerate(elements, start=1):
                    page.answer(prompt(position), str(e))
                page.expect(PAUSE)
                view = page.view()
                said = " ".join(view["calls"])
                for word in words:
                    self.assertIn(word, said)
                self.assertEqual(view["length"], length)
                self.assertNotIn("3–3", said)
                self.assertIn(f"LengthList(L) → {length}", said)

    def test_the_sentence_follows_the_stepper(self):
        """Before the call's length store the sentence says the length is
        still the old one; from that step on, the change."""
        page = self.open()
        page.run_the_sample()
        page.go_to_step(10)  # halfway through the shift
        view = page.script("return document.getElementById('list-step').textContent;")
        self.assertIn("InsertList", view)
        self.assertIn("length 仍为 5", view)
        self.assertNotIn("5 → 6", view)
        page.go_to_step(12)
        self.assertIn("length 5 → 6", page.script(
            "return document.getElementById('list-step').textContent;"))
        page.go_to_step(4)  # inside the batch
        batch = page.script("return document.getElementById('list-step').textContent;")
        self.assertIn("PutSeqList", batch)
        self.assertNotIn("0 → 5", batch)

    def test_equal_neighbours(self):
        """5 0 7: the console says 0 went in at position 3."""
        page = self.open()
        page.run_to_the_pause([5, 0, 7])
        view = page.view()
        self.assertEqual(view["values"], numbered([5, 0, 0, 7]))
        self.assertEqual(view["length"], 4)

    def test_the_batch_limit_reaches_the_last_slot_by_the_shift(self):
        elements = list(range(1, BATCH_LIMIT + 1))
        page = self.open()
        page.paste_to_the_limit()
        view = page.view()
        self.assertEqual((view["length"], view["values"]),
                         (CAPACITY, numbered(with_insertion(elements))))
        self.assertEqual(view["inserted"], [INSERT_POSITION])
        self.assertEqual(view["moved"], list(range(INSERT_POSITION + 1, CAPACITY + 1)))

    def test_a_slot_outside_the_list_is_said_so(self):
        """Written during the shift, above the length: a value, but not an
        element."""
        page = self.open()
        page.run_the_sample()
        page.go_to_step(8)  # data[5] written, length still 5
        self.assertEqual(page.script(SLOT, 6)["label"], "位置 6: 5，已写入，但在表外")
        self.assertEqual(page.script(SLOT, 5)["label"], "位置 5: 5")
        self.assertEqual(page.script(SLOT, 7)["label"], "位置 7: 空")

    def test_every_value_is_whole_in_its_slot(self):
        for width in (360, 1400):
            with self.subTest(width=width):
                self.cdp("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": 844, "deviceScaleFactor": 2,
                    "mobile": width < 1000}, "Emulation.clearDeviceMetricsOverride")
                page = self.open()
                page.run_to_the_pause([-2147483648, 2147483647, -1000000000])
                page.view()
                for position, text in ((1, "-2147483648"), (2, "2147483647"),
                                       (4, "-1000000000")):
                    slot = page.script(SLOT, position)
                    self.assertEqual(slot["text"], text)
                    self.assertTrue(slot["whole"], f"position {position} at {width} px")

    def test_run_again_starts_from_an_empty_view(self):
        page = self.open()
        page.run_to_the_pause([4, 5, 6])
        page.type("k")
        page.wait_for_end()
        page.click("again")
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        view = page.view()
        self.assertEqual((view["length"], view["withValue"]), (0, 0))
        self.assertEqual(view["calls"], ["InitList(L) 表为空：InitList 把 length 设为 0，"
                                         "各位置里原来的值都留着。"],
                         "the last run's calls stayed")

    def test_reduced_motion_shows_each_change_at_once(self):
        self.media(prefers_reduced_motion="reduce")
        page = self.open()
        page.run_the_sample()
        state = page.view()
        self.assertEqual(state["values"], numbered([1, 2, 0, 3, 4, 5]))
        durations = page.script(
            "return [...document.querySelectorAll('*')]"
            ".map((e) => getComputedStyle(e).transitionDuration)"
            ".filter((d) => d.split(', ').some((t) => parseFloat(t) > 0));")
        self.assertEqual(durations, [])


if __name__ == "__main__":
    main()
