"""The cases a student's operations are checked on: each operation, each of
its refusals, the list's ends, a full list (where an insertion that does not
test its capacity writes past the elements), and PutSeqList with its input,
with input that is not a number and with input that ends early."""

from dataclasses import dataclass, field

# The record's slots, and the most a batch may bring the list to: the
# program's own limits, which a student's file is built against.
CAPACITY = 100
BATCH_LIMIT = CAPACITY - 1
INT_MIN = -2**31
INT_MAX = 2**31 - 1


@dataclass(frozen=True)
class Case:
    operation: str
    args: tuple
    elements: tuple
    # The console's input, a line each; the input ends after the last.
    lines: tuple = ()
    # Whether PutSeqList meets the end of its input inside its batch.
    ends_early: bool = False
    # The CPU seconds the call may take.
    seconds: float = 1.0
    why: str = field(default="", compare=False)

    @property
    def call(self):
        return f"{self.operation}({', '.join(['L', *map(str, self.args)])})"

    @property
    def label(self):
        """The case as a reader names it: InsertList(L, 3, 0) on [1 2 3 4 5]."""
        shown = self.elements
        if len(shown) > 8:
            shown = [*shown[:3], "…", *shown[-1:]]
            listed = f"[{' '.join(map(str, shown))}] ({len(self.elements)})"
        else:
            listed = f"[{' '.join(map(str, shown))}]"
        said = f"{self.call} on {listed}"
        if self.operation == "PutSeqList":
            said += f' with input "{" ".join(self.lines)}"'
        return said

    @property
    def input(self):
        return "".join(f"{line}\n" for line in self.lines)


FULL = tuple(range(1, CAPACITY + 1))
AT_THE_LIMIT = tuple(range(1, BATCH_LIMIT + 1))

CASES = (
    Case("InitList", (), (1, 2, 3), why="empties a list"),
    Case("DestroyList", (), (1, 2, 3), why="leaves the list as it was"),
    Case("LengthList", (), (), why="an empty list"),
    Case("LengthList", (), (4, 5, 6)),
    Case("PositionList", (1,), (4, 5, 6), why="the first element"),
    Case("PositionList", (3,), (4, 5, 6), why="the last element"),
    Case("PositionList", (0,), (4, 5, 6), why="refused: before the first"),
    Case("PositionList", (4,), (4, 5, 6), why="refused: past the last"),
    Case("PositionList", (1,), (), why="refused: an empty list"),
    Case("InsertList", (3, 0), (1, 2, 3, 4, 5), why="the demonstration's insertion"),
    Case("InsertList", (1, 9), (1, 2, 3), why="at the front: every element moves"),
    Case("InsertList", (3, 7), (1, 2, 3), why="before the last: one element moves"),
    Case("InsertList", (4, 7), (1, 2, 3), why="refused: nothing is appended"),
    Case("InsertList", (0, 7), (1, 2, 3), why="refused: before the first"),
    Case("InsertList", (1, 7), (), why="refused: an empty list"),
    Case("InsertList", (2, INT_MIN), (INT_MAX, 0), why="the ints' ends"),
    Case("InsertList", (BATCH_LIMIT, -1), AT_THE_LIMIT, why="fills the last slot"),
    Case("InsertList", (50, 7), FULL, why="refused: a full list"),
    Case("PutSeqList", (3,), (), ("4", "5", "6"), why="a batch into an empty list"),
    Case("PutSeqList", (2,), (1, 2, 3), ("7", "8"), why="the prompts count on from 4"),
    Case("PutSeqList", (2,), (), ("x", "5", "6"), why="a token that is not a number"),
    Case("PutSeqList", (3,), (), ("4", "5"), ends_early=True,
         why="the input ends inside the batch"),
    Case("PutSeqList", (0,), (1,), why="no elements"),
    Case("PutSeqList", (-1,), (1,), why="a negative count"),
    Case("PutSeqList", (1,), AT_THE_LIMIT[:-1], (str(BATCH_LIMIT),), why="up to the limit"),
    Case("PutSeqList", (BATCH_LIMIT,), (1,), why="refused: over the limit"),
    Case("OutputSeqList", (), (), why="an empty list"),
    Case("OutputSeqList", (), (1, -2, 3)),
)
