"""The stepper through the program's recorded stores, in headless Chromium:
every store of a run with its call and its source line, the view at each
step forward and back, the controls and Play, and following a run (what a
step costs is test_cost.py's). To show that the steps are the program's
own stores, one test builds the page again from a copy of the sources with
one store added to InsertList and finds that store among the steps.

Usage: test_stepper.py, with the paths of page_runs.py.
"""

import os
import shutil
import subprocess
import tempfile
import time

from selenium.webdriver.common.keys import Keys

import browsers
from browser_page import ENTER, SAMPLE_INPUT, BrowserTestCase
from demonstration import BATCH_LIMIT, CAPACITY, INSERT_POSITION, INSERTED_ELEMENT, \
    numbers_to_the_limit
from page_runs import (BATCH_LENGTH_LINE, BATCH_LINE, INSERT_CALL, INSERT_LENGTH_LINE,
                       INSERT_LINE, PATHS, SHIFT_LINE, main, numbered, recorded_steps, said,
                       sample_steps)
from serve_site import SiteServer
from transcript import ASK_COUNT, PAUSE, prompt
from waiting import wait_until


class StepperTestCase(BrowserTestCase):
    """A run's recording read step by step through the stepper."""

    def run_with(self, typed):
        page = self.open()
        page.paste(typed)
        page.expect(PAUSE)
        page.view()
        return page

    def wait_for_step(self, page, step):
        wait_until(lambda: page.step()["count"].startswith(f"第 {step} 步"),
                   lambda: f"not at step {step}: {page.step()}")


class StepperTest(StepperTestCase):
    """The recording of the program's stores, and the stepper through it."""

    def test_the_sample_run_records_exactly_its_stores(self):
        page = self.run_with(SAMPLE_INPUT)
        steps = recorded_steps(page)
        self.assertEqual([said(s) for s in steps], sample_steps())
        self.assertEqual(steps[6]["count"], "第 7 步，共 12 步")
        self.assertTrue(all(s["lineVisible"] for s in steps), "a marked line was out of view")
        # Before a slot's first store it is empty, back from the end too.
        self.assertEqual(steps[0]["view"], (0, [], []))
        self.assertEqual(steps[1]["view"], (0, [], [[1, "1"]]))
        # During the shift data[5] is written before length grows.
        self.assertEqual(steps[7]["view"], (5, numbered([1, 2, 3, 4, 5]), [[6, "5"]]))
        self.assertEqual(steps[11]["view"], (6, numbered([1, 2, 0, 3, 4, 5]), []))
        # Back from the end to the first step, and forward again: the same states.
        backward = []
        for number in range(len(steps), 0, -1):
            page.go_to_step(number)
            view = page.view_at_step()
            backward.append((view["length"], view["values"], view["outside"]))
        self.assertEqual(backward[::-1], [s["view"] for s in steps])
        self.assertEqual([s["view"] for s in recorded_steps(page)], [s["view"] for s in steps])

    def test_the_row_beside_the_stepper(self):
        """The row of the step's slots, with their positions from 1: slot 1
        where the step stored to it, the slots around the length where the
        step stored the length, and empty slots back before their first
        store."""
        page = self.run_with(SAMPLE_INPUT)
        empty = [[position, "", False] for position in range(1, 8)]
        cases = [
            # step, the length as shown, whether the step stored it, the slots
            (12, "L.length = 6", True,
             [[3, "0", False], [4, "3", False], [5, "4", False], [6, "5", False],
              [7, "", False], [8, "", False], [9, "", False]]),
            (2, "L.length = 0", False, [[1, "1", True]] + empty[1:]),
            (1, "L.length = 0", True, empty),
            (10, "L.length = 5", False,
             [[1, "1", False], [2, "2", False], [3, "3", False], [4, "3", True],
              [5, "4", False], [6, "5", False], [7, "", False]]),
            (7, "L.length = 5", True,
             [[2, "2", False], [3, "3", False], [4, "4", False], [5, "5", False],
              [6, "", False], [7, "", False], [8, "", False]]),
        ]
        for step, length, length_stored, slots in cases:
            with self.subTest(step=step):
                page.go_to_step(step)
                page.view_at_step()
                self.assertEqual(page.step_slots(),
                                 {"length": length, "lengthStored": length_stored,
                                  "slots": slots})

    def test_a_jump_shows_the_same_record_as_the_steps_between(self):
        page = self.run_with(SAMPLE_INPUT)
        one_by_one = {s["count"]: s["view"] for s in recorded_steps(page)}
        for start, target in ((1, 12), (12, 3), (3, 9), (9, 8), (8, 1)):
            page.go_to_step(start)
            page.go_to_step(target)
            view = page.view_at_step()
            self.assertEqual((view["length"], view["values"], view["outside"]),
                             one_by_one[f"第 {target} 步，共 12 步"], f"{start} to {target}")

    def test_a_long_jump_back_shows_the_record_as_it_was(self):
        """On the full batch's recording (the stepper keeps a copy of the
        list every 64 stores), a jump from the end back past more than 64
        stores shows the record as it was then, not later values."""
        page = self.run_with(numbers_to_the_limit())
        # The run's stores, as (slot or "length", value): InitList's length,
        # the batch 1, 2, ... into slots 0, 1, ..., its length, then the
        # insertion's shift from the last slot down, its element and length.
        data = {}
        stores = [("length", 0)] + [(slot, slot + 1) for slot in range(BATCH_LIMIT)]
        stores.append(("length", BATCH_LIMIT))
        data.update({slot: slot + 1 for slot in range(BATCH_LIMIT)})
        for slot in range(BATCH_LIMIT, INSERT_POSITION - 1, -1):
            data[slot] = data[slot - 1]
            stores.append((slot, data[slot]))
        stores += [(INSERT_POSITION - 1, INSERTED_ELEMENT), ("length", BATCH_LIMIT + 1)]

        def record_at(step):
            length, values = 0, {}
            for field, value in stores[:step]:
                if field == "length":
                    length = value
                else:
                    values[field] = value
            inside = [[s + 1, str(v)] for s, v in sorted(values.items()) if s < length]
            outside = [[s + 1, str(v)] for s, v in sorted(values.items()) if s >= length]
            return length, inside, outside

        count = page.go_to_step(1)
        self.assertEqual(count, len(stores))
        for target in (130, 70, 2):
            with self.subTest(target=target):
                page.go_to_step(count)
                page.view_at_step()
                page.go_to_step(target)
                view = page.view_at_step()
                self.assertEqual((view["length"], view["values"], view["outside"]),
                                 record_at(target))

    def test_equal_neighbours_insert_at_position_three(self):
        page = self.run_with("3\n5\n0\n7\n")
        inserted = [said(s) for s in recorded_steps(page) if "InsertList" in s["store"]]
        self.assertEqual(inserted, [
            (f"L.data[{INSERT_POSITION}] = 7", INSERT_CALL, SHIFT_LINE),
            (f"L.data[{INSERT_POSITION - 1}] = {INSERTED_ELEMENT}", INSERT_CALL, INSERT_LINE),
            ("L.length = 4", INSERT_CALL, INSERT_LENGTH_LINE)])
        self.assertEqual(page.view_at_step()["inserted"], [3])

    def test_a_refused_insertion_stores_nothing(self):
        page = self.run_with("2\n7\n8\n")
        self.assertFalse([s for s in recorded_steps(page) if "InsertList" in s["store"]])

    def test_the_batch_limit(self):
        page = self.run_with(numbers_to_the_limit())
        recorded = [said(s) for s in recorded_steps(page)]
        batch = [s for s in recorded if s[1] == f"PutSeqList(L, {BATCH_LIMIT})"]
        insertion = [s for s in recorded if s[1] == INSERT_CALL]
        moved = BATCH_LIMIT - INSERT_POSITION + 1
        self.assertEqual([s[2] for s in batch], [BATCH_LINE] * BATCH_LIMIT + [BATCH_LENGTH_LINE])
        self.assertEqual([s[2] for s in insertion],
                         [SHIFT_LINE] * moved + [INSERT_LINE, INSERT_LENGTH_LINE])
        self.assertEqual(insertion[0][0], f"L.data[{BATCH_LIMIT}] = {BATCH_LIMIT}")
        self.assertEqual(len(recorded), 1 + (BATCH_LIMIT + 1) + (moved + 2))

    def test_at_the_pause_the_stepper_stands_at_the_latest_step(self):
        """It follows the run without falling behind: when the pause comes
        it is at the last store, and its words do not change after."""
        page = self.open()
        page.paste_to_the_limit()
        time.sleep(0.1)
        at_the_pause = page.step()
        steps = 1 + (BATCH_LIMIT + 1) + (BATCH_LIMIT - INSERT_POSITION + 1 + 2)
        self.assertEqual(at_the_pause["count"], f"第 {steps} 步，共 {steps} 步")
        time.sleep(1)
        self.assertEqual(page.step(), at_the_pause, "the stepper went on after the pause")

    def test_play_and_pause(self):
        page = self.run_with("3\n4\n5\n6\n")
        page.click("step-home")
        self.assertTrue(page.step()["count"].startswith("第 1 步"))
        page.click("step-play")
        self.assertEqual(page.script("return document.getElementById('step-play')"
                                     ".getAttribute('aria-pressed');"), "true")
        time.sleep(0.5)
        page.click("step-play")
        self.assertEqual(page.script("return document.getElementById('step-play')"
                                     ".getAttribute('aria-pressed');"), "false")
        stopped = page.step()["count"]
        self.assertNotIn("第 1 步", stopped)
        time.sleep(0.4)
        self.assertEqual(page.step()["count"], stopped)
        page.click("step-end")
        self.assertEqual(page.step()["count"], "第 8 步，共 8 步")

    def test_end_and_run_again_follow_the_run_again(self):
        """Back from the latest step the stepper stays where the student put
        it while the run goes on; End, and a new run, follow it again."""
        page = self.open()
        page.answer(ASK_COUNT, "3")
        page.answer(prompt(1), "4")
        page.expect(prompt(2))
        page.view()
        page.go_to_step(1)
        page.type("5" + ENTER)
        page.expect(prompt(3))
        self.assertTrue(page.step()["count"].startswith("第 1 步"), "a move was undone")
        page.click("step-end")
        page.type("6" + ENTER)
        page.expect(PAUSE)
        self.assertEqual(page.view()["length"], 4)
        page.type("k")
        page.wait_for_end()
        page.go_to_step(2)
        page.click("again")
        page.wait(lambda: page.text() == ASK_COUNT, "no fresh run")
        page.seen = 0
        page.run_to_the_pause([7, 8])
        self.assertEqual(page.view()["length"], 2)  # too short to insert into

    def test_a_move_of_the_student_s_stops_play(self):
        moves = [("Back", lambda p: p.click("step-back")),
                 ("Home", lambda p: p.click("step-home")),
                 ("the slider", lambda p: p.go_to_step(2))]
        page = self.run_with("3\n4\n5\n6\n")
        for name, move in moves:
            with self.subTest(name):
                page.click("step-home")
                page.click("step-play")
                time.sleep(0.2)
                move(page)
                stopped = page.step()["count"]
                time.sleep(0.5)
                self.assertEqual(page.step()["count"], stopped, f"{name} did not stop Play")
                self.assertEqual(page.script("return document.getElementById('step-play')"
                                             ".getAttribute('aria-pressed');"), "false")

    def test_play_steps_under_reduced_motion(self):
        """One step at a time, not straight to the last."""
        self.media(prefers_reduced_motion="reduce")
        page = self.run_with("3\n4\n5\n6\n")
        page.click("step-home")
        page.click("step-play")
        seen = set()
        wait_until(lambda: seen.add(page.step()["count"]) or "第 8 步，共 8 步" in seen,
                   "Play did not reach the last step", interval=0.03)
        self.assertGreaterEqual(len(seen), 5, f"Play jumped: {sorted(seen)}")

    def test_the_controls(self):
        """Each button, at the ends and between them: the step it shows, and
        which buttons say they can do nothing there."""
        page = self.run_with("3\n4\n5\n6\n")  # 8 steps
        buttons = ["step-home", "step-back", "step-forward", "step-end"]

        def state():
            disabled = page.script(
                "return arguments[0].map((b) => document.getElementById(b)"
                ".getAttribute('aria-disabled') === 'true');", buttons)
            return page.step()["count"], disabled

        at_first = [True, True, False, False]
        between = [False, False, False, False]
        at_last = [False, False, True, True]
        cases = [
            ("step-end", 8, at_last),
            ("step-forward", 8, at_last),  # stays at the last
            ("step-back", 7, between),
            ("step-home", 1, at_first),
            ("step-back", 1, at_first),  # stays at the first
            ("step-forward", 2, between),
            ("step-play", 8, at_last),  # after playing to the end
        ]
        for button, step, disabled in cases:
            with self.subTest(button=button, step=step):
                page.click(button)
                self.wait_for_step(page, step)
                self.assertEqual(state(), (f"第 {step} 步，共 8 步", disabled))
        self.assertEqual(page.script("return document.getElementById('step-play')"
                                     ".getAttribute('aria-pressed');"), "false",
                         "still playing at the end")

    def test_the_keyboard_stays_on_forward_to_the_last_step(self):
        page = self.run_with("3\n4\n5\n6\n")
        page.click("step-home")
        for _ in range(9):
            self.engine.send_keys("step-forward", Keys.ENTER)
        self.wait_for_step(page, 8)
        self.assertEqual(self.engine.active_id(), "step-forward")


class RecordingIsRealTest(StepperTestCase):
    """The page built from a copy of the sources whose InsertList makes one
    store more: the stepper shows it, with its line."""

    EXTRA = "  L.data[kListCapacity - 1] = e;  // one store more\n"

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="recording ")
        copy = os.path.join(cls.work, "source")
        shutil.copytree(PATHS.source, copy, ignore=shutil.ignore_patterns(
            ".git", "build", "node_modules"))
        list_source = os.path.join(copy, "src", "seq_list.cpp")
        with open(list_source, encoding="utf-8") as f:
            text = f.read()
        end_of_insert = "  ConsoleWrite(kInserted, {index, e});\n"
        assert text.count(end_of_insert) == 1
        with open(list_source, "w", encoding="utf-8") as f:
            f.write(text.replace(end_of_insert, end_of_insert + cls.EXTRA))
        build = os.path.join(cls.work, "build")
        subprocess.run(["cmake", "--preset", "web", "-S", copy, "-B", build], check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
        subprocess.run(["cmake", "--build", build, "--target", "site"], check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
        cls.server = SiteServer(os.path.join(build, "site"))
        cls.engine = browsers.start(cls.ENGINE, cls.LANGUAGES)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_sample_run_records_exactly_its_stores(self):
        page = self.run_with(SAMPLE_INPUT)
        extra = (f"L.data[{CAPACITY - 1}] = {INSERTED_ELEMENT}", INSERT_CALL, self.EXTRA.strip())
        self.assertEqual([said(s) for s in recorded_steps(page)], sample_steps() + [extra])


if __name__ == "__main__":
    main()
