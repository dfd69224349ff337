"""The stepper line by line, in headless Chromium: every line of the list's
operations that runs, each test of a loop, the driver's lines that call
them, the frames with their ints as the program had them, the switch
between lines and stores at the same moment, a shift seen as a move, and
what is said.

Usage: test_lines.py, with the paths of page_runs.py.
"""

import time

from browser_page import ENTER
from page_runs import LabTestCase, main, recorded_lines
from transcript import prompt
from waiting import wait_until

INT_MIN = -2147483648

# The driver's lines that call an operation, in the order they run.
DRIVER_CALLS = [7, 10, 11, 12, 14, 15, 16, 17]


def stream(lines, function):
    """(line, ints, store) of each step inside `function`'s frame."""
    return [(line, frames[0]["ints"], store) for _, line, store, frames in lines
            if frames and frames[0]["function"] == function]


def calls_of(lines, function):
    """The steps of each call of `function`, a list for each call, in order."""
    calls = {}
    for entry in lines:
        frames = entry[3]
        if frames and frames[0]["function"] == function:
            calls.setdefault(frames[0]["call"], []).append(entry)
    return list(calls.values())


# Counts the values drawn moving between two slots (a shift's ghost), from now.
GHOSTS = """
window.ghosts = 0;
new MutationObserver((changes) => {
  for (const change of changes) {
    for (const node of change.addedNodes) if (node.classList?.contains("ghost")) window.ghosts += 1;
  }
}).observe(document.querySelector("#list-view .slots"), {childList: true});
"""


class LinesTest(LabTestCase):
    def test_the_insertion_of_the_sample_line_by_line(self):
        """InsertList(L, 3, 0) on 1 2 3 4 5: its guards, the loop's header
        at each test (the one that ends it too), each shift with its store,
        the insertion, the length, the message and the return; its ints at
        each, and the driver's line that called it."""
        page = self.open()
        page.run_the_sample()
        page.view()
        lines = recorded_lines(page)
        at = {"index": "3", "e": "0"}

        def slot(value):
            return {**at, "slot": str(value)}

        self.assertEqual(stream(lines, "InsertList"), [
            (46, at, ""), (51, at, ""), (55, at, ""),
            (55, slot(5), ""), (56, slot(5), ""), (56, slot(5), "L.data[5] = 5"),
            (55, slot(4), ""), (56, slot(4), ""), (56, slot(4), "L.data[4] = 4"),
            (55, slot(3), ""), (56, slot(3), ""), (56, slot(3), "L.data[3] = 3"),
            (55, slot(2), ""),  # the test that ends the loop
            (58, at, ""), (58, at, "L.data[2] = 0"),
            (59, at, ""), (59, at, "L.length = 6"),
            (60, at, ""), (61, at, ""),
        ])
        [insertion] = calls_of(lines, "InsertList")
        for file, _, _, frames in insertion:
            self.assertEqual(file, "seq_list.cpp")
            self.assertEqual([(f["function"], f["ints"]) for f in frames[1:]],
                             [("RunDemonstration", {"size": "5"})])
        # A local is marked where it comes into scope and where it changes.
        changed = [(line, frames[0]["changed"]) for _, line, store, frames in insertion
                   if not store]
        self.assertEqual(changed[2:6], [(55, []), (55, ["slot"]), (56, []), (55, ["slot"])])

    def test_the_driver_s_calls_are_lines_of_their_own(self):
        page = self.open()
        page.run_the_sample()
        page.view()
        lines = recorded_lines(page)
        driver = [(file, line, frames[0]["ints"]) for file, line, _, frames in lines
                  if len(frames) == 1]
        self.assertEqual([line for _, line, _ in driver], DRIVER_CALLS)
        self.assertTrue(all(file == "demonstration.cpp" for file, _, _ in driver))
        # size is in scope from its line on: not at InitList's call.
        self.assertEqual([ints for _, _, ints in driver][:2], [{}, {"size": "5"}])

    def test_a_refused_insertion_from_the_lab(self):
        page = self.open_lab()
        self.call(page, "InsertList", 9, 1)
        [refused] = calls_of(recorded_lines(page), "InsertList")[1:]
        at = {"index": "9", "e": "1"}
        self.assertEqual([(line, frames[0]["ints"], store) for _, line, store, frames in refused],
                         [(46, at, ""), (47, at, ""), (48, at, "")])
        self.assertEqual([f["function"] for f in refused[0][3]], ["InsertList", ""],
                         "the lab is not the caller")

    def test_position_list_found_and_not_found(self):
        page = self.open_lab()
        self.call(page, "PositionList", 2)
        self.call(page, "PositionList", 7)
        found, not_found = calls_of(recorded_lines(page), "PositionList")
        self.assertEqual([(line, frames[0]["ints"]) for _, line, _, frames in found],
                         [(38, {"index": "2"}), (42, {"index": "2"})])
        self.assertEqual([(line, frames[0]["ints"]) for _, line, _, frames in not_found],
                         [(38, {"index": "7"}), (39, {"index": "7"}), (40, {"index": "7"})])

    def test_put_seq_list_with_its_prompts(self):
        """PutSeqList(L, 2) on the list of 6, reading 7 and 8: while the
        program waits for a number, the stepper stands at the line that
        asks for it; then every line with n, stored, i and inputData."""
        page = self.open_lab()
        page.step_by("line")
        page.lab_call("PutSeqList", 2)
        page.expect(prompt(7))
        wait_until(lambda: page.line_step()["line"] == 22, lambda: page.line_step())
        self.assertEqual(page.line_step()["frames"][0]["ints"],
                         {"n": "2", "stored": "0", "i": "6"})
        page.type("7" + ENTER)
        page.expect(prompt(8))
        page.type("8" + ENTER)
        page.wait(page.lab_idle, "the batch did not end")

        def ints(stored, i=None, data=None):
            found = {"n": "2"} if stored is None else {"n": "2", "stored": str(stored)}
            if i is not None:
                found["i"] = str(i)
            if data is not None:
                found["inputData"] = str(data)
            return found

        [batch] = calls_of(recorded_lines(page), "PutSeqList")[1:]
        self.assertEqual([(line, frames[0]["ints"], store) for _, line, store, frames in batch], [
            (14, ints(None), ""), (18, ints(None), ""), (19, ints(None), ""), (20, ints(0), ""),
            (20, ints(0, 6), ""), (22, ints(0, 6), ""),
            (23, ints(0, 6, 7), ""), (27, ints(0, 6, 7), ""),
            (27, ints(0, 6, 7), "L.data[6] = 7"), (28, ints(0, 6, 7), ""),
            (20, ints(1, 7), ""), (22, ints(1, 7), ""),
            (23, ints(1, 7, 8), ""), (27, ints(1, 7, 8), ""),
            (27, ints(1, 7, 8), "L.data[7] = 8"), (28, ints(1, 7, 8), ""),
            (20, ints(2, 8), ""),  # the test that ends the loop
            (30, ints(2), ""), (30, ints(2), "L.length = 8"),
        ])

    def test_every_int_shows_whole(self):
        """The least int is a value like any other, and an optional that
        holds nothing says so."""
        page = self.open_lab()
        self.call(page, "InsertList", 1, INT_MIN)
        page.lab_call("PutSeqList", 1)
        page.expect(prompt(8))
        page.click("end-input")
        page.wait(page.lab_idle, "the batch did not end")
        lines = recorded_lines(page)
        self.assertIn((46, {"index": "1", "e": str(INT_MIN)}, ""), stream(lines, "InsertList"))
        self.assertIn((23, {"n": "1", "stored": "0", "i": "7", "inputData": "std::nullopt"}, ""),
                      stream(lines, "PutSeqList"))

    def test_the_switch_keeps_the_moment(self):
        """From a store to the lines and back, the same store; from a line,
        the store that last came before it."""
        page = self.open()
        page.run_the_sample()
        page.view()
        page.go_to_step(9)  # L.data[4] = 4
        self.assertTrue(page.step()["store"].startswith("L.data[4] = 4"))
        page.step_by("line")
        self.assertEqual(page.line_step()["store"], "L.data[4] = 4")
        at_the_store = page.step()["count"]
        page.click("step-forward")  # the loop's test, slot = 3
        self.assertEqual(page.line_step()["line"], 55)
        page.step_by("store")
        self.assertEqual(page.step()["count"], "第 9 步，共 12 步")
        page.step_by("line")
        self.assertEqual(page.step()["count"], at_the_store)
        for control in ("step-back", "step-forward", "step-end", "step-home"):
            page.click(control)
        self.assertEqual(page.step()["count"], "第 1 步，共 99 步")

    def test_a_shift_is_seen_moving(self):
        """One step onto a shift's store moves its value from the slot
        before; with less motion nothing moves, and the two slots are
        marked."""
        for motion, moving in (("no-preference", True), ("reduce", False)):
            with self.subTest(motion):
                self.media(prefers_reduced_motion=motion)
                page = self.open()
                page.run_the_sample()
                page.view()
                page.go_to_step(7)  # the length of the batch
                page.script(GHOSTS)
                page.click("step-forward")  # L.data[5] = 5, from data[4]
                marks = page.script(
                    "const slot = (p) => document.querySelector("
                    "  `#list-view .slot[data-position='${p}']`).classList;"
                    "return [slot(5).contains('from'), slot(6).contains('stored')];")
                self.assertEqual(marks, [True, True])
                # Two frames: the move is measured at the next, and starts there.
                self.assertEqual(self.engine.async_script(
                    "const done = arguments[arguments.length - 1];"
                    "requestAnimationFrame(() => requestAnimationFrame(() =>"
                    "  done(window.ghosts)));"), 1 if moving else 0)

    def test_each_frame_says_how_it_has_the_list(self):
        """The lesson of a copy: LengthList and OutputSeqList work on a copy
        of the list, the other operations on the list itself, as each one
        declares its L."""
        page = self.open()
        page.run_the_sample()
        page.view()
        page.step_by("line")
        seen = {}
        for number in range(1, page.go_to_step(1) + 1):
            page.go_to_step(number)
            frame = page.script(
                "const frame = document.querySelector('#step-frames .frame');"
                "const list = frame && frame.querySelector('.int.list');"
                "return list ? [frame.dataset.function, list.textContent] : null;")
            if frame:
                seen.setdefault(frame[0], set()).add(frame[1])
        itself, copy = {"L （引用：视图中的表）"}, {"L （表的一份拷贝）"}
        self.assertEqual(seen, {"InitList": itself, "PutSeqList": itself, "LengthList": copy,
                                "OutputSeqList": copy, "InsertList": itself,
                                "DestroyList": itself,
                                "RunDemonstration": {"list （引用：视图中的表）"}})

    def test_a_step_is_said_once_with_what_changed(self):
        page = self.open()
        page.run_the_sample()
        page.view()
        page.step_by("line")
        [first] = [n for n, (_, line, _, frames) in enumerate(recorded_lines(page), start=1)
                   if line == 55 and frames[0]["ints"].get("slot") == "4"]
        page.go_to_step(first)
        said = "return document.getElementById('announcer').textContent;"
        page.wait(lambda: "slot = 4" in page.script(said), "the step was not said")
        self.assertEqual(page.script(said), "第 55 行：for (int slot = L.length; slot >= index; "
                                            "--slot) {。变了：slot = 4")
        # Nothing while Play runs; where it stops, once.
        page.click("step-home")
        time.sleep(0.4)
        page.click("step-play")
        page.script("document.getElementById('announcer').textContent = '';")
        time.sleep(0.6)
        self.assertEqual(page.script(said), "", "said while Play ran")
        page.click("step-play")
        page.wait(lambda: page.script(said).startswith("第 "), "where Play stopped was not said")


if __name__ == "__main__":
    main()
