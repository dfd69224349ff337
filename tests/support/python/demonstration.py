"""The numbers that shape every run of the demonstration, named once for the
Python tests. They are the program's own (src/seq_list.h, and the insertion
in src/demonstration.h), written here apart from it, as the texts are, so
that a number changed there by mistake fails the tests."""

CAPACITY = 100  # slots in the list
BATCH_LIMIT = CAPACITY - 1  # the most elements a batch may bring the list to
INSERT_POSITION = 3  # where the demonstration inserts
INSERTED_ELEMENT = 0  # what it inserts there
NO_SUCH_ELEMENT = -999  # what PositionList returns for a position outside the list


def with_insertion(elements):
    """`elements` with the demonstration's element at its position."""
    at = INSERT_POSITION - 1
    return elements[:at] + [INSERTED_ELEMENT] + elements[at:]


def numbers_to_the_limit():
    """A count of BATCH_LIMIT and as many numbers, 1 up, one a line."""
    return f"{BATCH_LIMIT}\n" + "".join(f"{v}\n" for v in range(1, BATCH_LIMIT + 1))
