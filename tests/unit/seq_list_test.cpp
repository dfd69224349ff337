// The list's operations, run in-process against a captured console.
#include "seq_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "case_name.h"
#include "demonstration_numbers.h"
#include "gbk.h"
#include "memory_console.h"
#include "texts.h"

namespace {

// The list's numbers, as the tests know them.
constexpr int kCapacity = expected::kCapacity;
// The most elements a batch may bring the list to, one below kCapacity. InsertList may fill that
// last slot, PutSeqList may not: with kLimit - 2 elements a batch of 3 is refused.
constexpr int kLimit = expected::kBatchLimit;
// An ordinary int that a list may also hold, so a result equal to it is a refusal only if the
// warning was printed too.
constexpr int kNone = expected::kNoSuchElement;

// Kept unencoded, like the other expected texts here; the tests encode the whole expected output
// with Gbk() when they compare.
const std::string kSizeWarning(texts::kSizeLimitExceeded);
const std::string kAccessWarning(texts::kNoSuchPosition);
const std::string kInvalidNumber(texts::kInvalidNumber);

std::string Announcement(int n) { return Fill(texts::kBatchAnnouncement, {n}); }
std::string Prompt(int position) { return Fill(texts::kElementPrompt, {position}); }
// Both ends are included, and positions count from 1: Prompts(4, 5) gives the questions of a batch
// of two on a list of three.
std::string Prompts(int first, int last) {
  std::string text;
  for (int p = first; p <= last; ++p) {
    text += Prompt(p);
  }
  return text;
}
std::string Inserted(int index, int e) { return Fill(texts::kInserted, {index, e}); }
// The count is of this batch, not of the list: {9} with 10 and 11 read before the end holds three
// elements but reports 2.
std::string InputEnded(int count) { return Fill(texts::kInputEnded, {count}); }

// Both ends are included, and last < first gives an empty vector. Keep last below INT_MAX, or ++v
// would overflow before the loop could end.
std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) {
    values.push_back(v);
  }
  return values;
}

// Each number ends with a newline, the last one too; the read of the final number takes that
// newline, so a batch that uses up these numbers leaves nothing unread.
std::string Numbers(const std::vector<int>& values) {
  std::string text;
  for (int v : values) {
    text += std::to_string(v) + "\n";
  }
  return text;
}

// A list holding `elements`, built without going through the console.
// Slots above the length are filled with a marker that must never show up.
ArrayList MakeList(const std::vector<int>& elements) {
  ArrayList list;
  for (int& slot : list.data) {
    slot = 0x5EED;
  }
  // Must come before the loop, which starts from the length of 0 that InitList sets, so that the
  // first element lands in data[0].
  InitList(list);
  for (int e : elements) {
    // Position p of the list is thus data[p - 1]. Nothing here checks the room, so pass at most
    // kCapacity elements.
    list.data[list.length++] = e;
  }
  return list;
}

std::vector<int> Elements(const ArrayList& list) {
  // Only the first length slots are copied, so the markers above them stay out and an empty list
  // gives an empty vector.
  return std::vector<int>(list.data, list.data + list.length);
}

TEST(InitListTest, MakesAnEmptyListWhateverTheRecordHeld) {
  // Fifty elements first, so that a length of 0 afterwards can come only from the second InitList.
  ArrayList list = MakeList(Range(1, 50));
  InitList(list);
  EXPECT_EQ(LengthList(list), 0);
}

TEST(DestroyListTest, LeavesTheRecordAsItWas) {
  ArrayList list = MakeList({4, 5, 6});
  MemoryConsole console;
  DestroyList(list);
  EXPECT_EQ(Elements(list), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(console.Output(), "");
}

// ---- PutSeqList -------------------------------------------------------

struct PutCase {
  const char* name;
  std::vector<int> before;
  // How many elements to read, not the length to reach. Zero and negative counts are announced as
  // given and read nothing, but a full list refuses even zero.
  int n;
  std::string input;
  std::vector<int> after;
  std::string output;  // readable; encoded to GBK by the test
  std::string unread;  // what the batch leaves for the next read
};

class PutSeqListTest : public ::testing::TestWithParam<PutCase> {};

// A batch goes announcement, then a prompt and a read for each element, numbered on from the
// current length. A batch that would pass kLimit gets only the warning and no read, so its input
// stays whole. The limit check must also hold for a count of INT_MAX on a list of one, where
// adding the two as ints would overflow.
TEST_P(PutSeqListTest, ReadsTheBatchOrRefusesIt) {
  const PutCase& c = GetParam();
  ArrayList list = MakeList(c.before);
  MemoryConsole console(c.input);
  PutSeqList(list, c.n);
  EXPECT_EQ(Elements(list), c.after);
  EXPECT_EQ(console.Output(), Gbk(c.output));
  // Shows that the batch reads no further than its count: a batch of 2 from "1 2 3 4" leaves "3
  // 4".
  EXPECT_EQ(console.RemainingInput(), c.unread);
}

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Batches, PutSeqListTest,
    ::testing::Values(
        PutCase{"ThreeOnEmpty", {}, 3, "7\n-8\n9\n", {7, -8, 9},
                Announcement(3) + Prompts(1, 3), ""},
        PutCase{"LeavesTheRestUnread", {}, 2, "1 2 3 4", {1, 2},
                Announcement(2) + Prompts(1, 2), "3 4"},
        PutCase{"ZeroReadsNothing", {1, 2}, 0, "5\n", {1, 2}, Announcement(0), "5\n"},
        PutCase{"SecondBatchNumbersFromFour", {1, 2, 3}, 2, "4 5", {1, 2, 3, 4, 5},
                Announcement(2) + Prompts(4, 5), ""},
        PutCase{"BatchLimitOnEmptyFits", {}, kLimit, Numbers(Range(1, kLimit)), Range(1, kLimit),
                Announcement(kLimit) + Prompts(1, kLimit), ""},
        PutCase{"CapacityOnEmptyRefused", {}, kCapacity, "1 2 3", {}, kSizeWarning, "1 2 3"},
        PutCase{"TopUpToTheBatchLimit", Range(1, kLimit - 3), 3, Numbers(Range(kLimit - 2, kLimit)),
                Range(1, kLimit),
                Announcement(3) + Prompts(kLimit - 2, kLimit), ""},
        PutCase{"TopUpBeyondTheBatchLimitRefused", Range(1, kLimit - 2), 3, "1 2 3",
                Range(1, kLimit - 2), kSizeWarning, "1 2 3"},
        PutCase{"FullListRefusesEvenZero", Range(1, kCapacity), 0, "", Range(1, kCapacity),
                kSizeWarning, ""},
        PutCase{"LargestCountRefusedWithoutOverflow", {1}, INT_MAX, "1", {1}, kSizeWarning, "1"},
        PutCase{"NegativeCountReadsNothing", {1, 2}, -4, "5\n", {1, 2}, Announcement(-4), "5\n"},
        PutCase{"SmallestCountReadsNothing", {}, INT_MIN, "5\n", {}, Announcement(INT_MIN),
                "5\n"},
        PutCase{"InvalidTokenAskedAgainAtSamePosition", {}, 2, "1 abc 2", {1, 2},
                Announcement(2) + Prompt(1) + Prompt(2) + kInvalidNumber + Prompt(2), ""},
        PutCase{"OutOfRangeAskedAgain", {}, 1, "2147483648\n-2147483648\n", {INT_MIN},
                Announcement(1) + Prompt(1) + kInvalidNumber + Prompt(1), ""},
        PutCase{"EndOfInputKeepsWhatWasRead", {9}, 4, "10 11", {9, 10, 11},
                Announcement(4) + Prompts(2, 4) + InputEnded(2), ""},
        PutCase{"EndOfInputBeforeAnyElement", {}, 3, "  \n", {},
                Announcement(3) + Prompt(1) + InputEnded(0), ""},
        PutCase{"InvalidTokenThenEnd", {}, 2, "5 x", {5},
                Announcement(2) + Prompt(1) + Prompt(2) + kInvalidNumber + Prompt(2) +
                    InputEnded(1), ""}),
    CaseName());
// clang-format on

// ---- PositionList -----------------------------------------------------

struct PositionCase {
  const char* name;
  std::vector<int> elements;
  // Counts from 1: in {10, 20, 30}, 1 gives 10, 3 gives 30, and 0 and 4 are refused.
  int index;
  int result;
  // Tells a stored kNone from a refusal, since both return the same value.
  bool warned;
};

class PositionListTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionListTest, YieldsTheElementOrTheSentinel) {
  const PositionCase& c = GetParam();
  ArrayList list = MakeList(c.elements);
  MemoryConsole console;
  EXPECT_EQ(PositionList(list, c.index), c.result);
  EXPECT_EQ(console.Output(), c.warned ? Gbk(kAccessWarning) : "");
  EXPECT_EQ(Elements(list), c.elements);
}

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Positions, PositionListTest,
    ::testing::Values(PositionCase{"First", {10, 20, 30}, 1, 10, false},
                      PositionCase{"Last", {10, 20, 30}, 3, 30, false},
                      PositionCase{"StoredSentinelIsNoRefusal", {kNone}, 1, kNone, false},
                      PositionCase{"OnePastTheEnd", {10, 20, 30}, 4, kNone, true},
                      PositionCase{"Zero", {10, 20, 30}, 0, kNone, true},
                      PositionCase{"Negative", {10, 20, 30}, -1, kNone, true},
                      PositionCase{"SmallestInt", {10}, INT_MIN, kNone, true},
                      PositionCase{"LargestInt", {10}, INT_MAX, kNone, true},
                      PositionCase{"EmptyList", {}, 1, kNone, true}),
    CaseName());
// clang-format on

// ---- InsertList -------------------------------------------------------

struct InsertCase {
  const char* name;
  std::vector<int> before;
  // The position the new element will take, from 1 to the current length. There is no appending: 6
  // on five elements is refused, and so is 1 on an empty list.
  int index;
  int e;
  // 1 when the element went in, 0 when the list was left as it was.
  int result;
  std::vector<int> after;
  std::string output;
};

class InsertListTest : public ::testing::TestWithParam<InsertCase> {};

// The warnings show the order of InsertList's checks: a full list answers a bad position,
// kCapacity + 1, with the access warning, and a valid one, 3 or kCapacity, with the size warning.
// So the position is judged before the room.
TEST_P(InsertListTest, InsertsOrRefuses) {
  const InsertCase& c = GetParam();
  ArrayList list = MakeList(c.before);
  MemoryConsole console;
  EXPECT_EQ(InsertList(list, c.index, c.e), c.result);
  EXPECT_EQ(Elements(list), c.after);
  EXPECT_EQ(console.Output(), Gbk(c.output));
}

// A batch to the limit, after the demonstration's insertion: the capacity.
std::vector<int> FullListWithZeroAtThree() {
  std::vector<int> values = Range(1, kLimit);
  // begin() + 2 is position 3, so the 0 goes before the old third element: 1, 2, 0, 3 and on, as
  // InsertList(list, 3, 0) must leave it.
  values.insert(values.begin() + 2, 0);
  return values;
}

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Insertions, InsertListTest,
    ::testing::Values(
        InsertCase{"Middle", {1, 2, 3, 4, 5}, 3, 0, 1, {1, 2, 0, 3, 4, 5}, Inserted(3, 0)},
        InsertCase{"FirstMovesEveryElement", {1, 2, 3, 4, 5}, 1, 9, 1, {9, 1, 2, 3, 4, 5},
                   Inserted(1, 9)},
        InsertCase{"LastMovesOnlyTheLast", {1, 2, 3, 4, 5}, 5, -7, 1, {1, 2, 3, 4, -7, 5},
                   Inserted(5, -7)},
        InsertCase{"OnePastTheEndRefused", {1, 2, 3, 4, 5}, 6, 0, 0, {1, 2, 3, 4, 5},
                   kAccessWarning},
        InsertCase{"ZeroRefused", {1, 2}, 0, 0, 0, {1, 2}, kAccessWarning},
        InsertCase{"NegativeRefused", {1, 2}, -3, 0, 0, {1, 2}, kAccessWarning},
        InsertCase{"SmallestIntRefused", {1, 2}, INT_MIN, 0, 0, {1, 2}, kAccessWarning},
        InsertCase{"EmptyListRefusesOne", {}, 1, 0, 0, {}, kAccessWarning},
        InsertCase{"EmptyListRefusesZero", {}, 0, 0, 0, {}, kAccessWarning},
        InsertCase{"ThreeOfThree", {1, 2, 3}, 3, 0, 1, {1, 2, 0, 3}, Inserted(3, 0)},
        InsertCase{"TwoElementsRefuseThree", {1, 2}, 3, 0, 0, {1, 2}, kAccessWarning},
        InsertCase{"BatchLimitReachesFullCapacity", Range(1, kLimit), 3, 0, 1,
                   FullListWithZeroAtThree(), Inserted(3, 0)},
        InsertCase{"FullListRefused", Range(1, kCapacity), 3, 0, 0, Range(1, kCapacity),
                   kSizeWarning},
        InsertCase{"FullListBadPositionWarnsAccess", Range(1, kCapacity), kCapacity + 1, 0, 0,
                   Range(1, kCapacity), kAccessWarning},
        InsertCase{"FullListRefusesItsLastPosition", Range(1, kCapacity), kCapacity, 0, 0,
                   Range(1, kCapacity), kSizeWarning},
        InsertCase{"ExtremeValues", {INT_MIN, INT_MAX}, 2, INT_MIN, 1,
                   {INT_MIN, INT_MIN, INT_MAX}, Inserted(2, INT_MIN)}),
    CaseName());
// clang-format on

// ---- OutputSeqList and LengthList -------------------------------------

struct OutputCase {
  const char* name;
  std::vector<int> elements;
  std::string output;
};

class OutputSeqListTest : public ::testing::TestWithParam<OutputCase> {};

// After the caption come the numbers with one blank between them, then " ]" and a newline; an
// empty list has just the caption and " ]".
TEST_P(OutputSeqListTest, PrintsTheListOnOneLine) {
  const OutputCase& c = GetParam();
  ArrayList list = MakeList(c.elements);
  MemoryConsole console;
  OutputSeqList(list);
  EXPECT_EQ(console.Output(), Gbk(c.output));
  // Printing must leave the length alone. The cast turns the unsigned size() into an int, so that
  // the comparison does not mix signs.
  EXPECT_EQ(LengthList(list), static_cast<int>(c.elements.size()));
}

const std::string kCaption(texts::kListingOpening);

// One case a row.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Listings, OutputSeqListTest,
    ::testing::Values(
        OutputCase{"Empty", {}, kCaption + " ]\n"},
        OutputCase{"Single", {7}, kCaption + "7 ]\n"},
        OutputCase{"Three", {10, 20, 0}, kCaption + "10 20 0 ]\n"},
        OutputCase{"Negatives", {-1, -20}, kCaption + "-1 -20 ]\n"},
        OutputCase{"Extremes", {INT_MIN, INT_MAX}, kCaption + "-2147483648 2147483647 ]\n"},
        OutputCase{"Full", Range(1, kCapacity), Listing(Range(1, kCapacity))}),
    CaseName());
// clang-format on

}  // namespace
