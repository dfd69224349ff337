// The numbers that shape the list and its demonstration, named once for the
// C++ tests and the fuzz target. They are the program's own (src/seq_list.h
// and src/demonstration.h), written here apart from it, as the texts are, so
// that a number changed there by mistake fails the tests instead of moving
// them along with it. tests/support/python/demonstration.py is the Python
// tests' copy.
#ifndef SEQLIST_TESTS_SUPPORT_DEMONSTRATION_NUMBERS_H
#define SEQLIST_TESTS_SUPPORT_DEMONSTRATION_NUMBERS_H

namespace expected {

// Slots in the list.
inline constexpr int kCapacity = 100;
// The most elements a batch may bring the list to.
inline constexpr int kBatchLimit = kCapacity - 1;
// What PositionList yields for a position that holds no element.
inline constexpr int kNoSuchElement = -999;
// Where the demonstration inserts, and what.
inline constexpr int kInsertPosition = 3;
inline constexpr int kInsertedElement = 0;

}  // namespace expected

#endif
