// The program's texts as a user reads them, in readable Chinese, for
// spelling expected output in the unit tests and the fuzz target; "%d"
// stands for a number. They come from the tests' one table of the texts,
// tests/texts.txt, kept apart from the program's own (src/messages.h says
// why).
#ifndef SEQLIST_TESTS_SUPPORT_TEXTS_H
#define SEQLIST_TESTS_SUPPORT_TEXTS_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

#include "texts_table.h"

// The texts that may stand anywhere in a run's output; the listing and the
// pause follow rules of their own.
inline constexpr std::string_view kAnywhere[] = {
    kCountQuestion,     kBatchAnnouncement, kElementPrompt, kInvalidNumber, kInputEnded,
    kSizeLimitExceeded, kNoSuchPosition,    kInserted,      kLengthReport,
};

}  // namespace texts

// `pattern` with its "%d"s replaced by `numbers` in turn, in decimal.
std::string Fill(std::string_view pattern, std::initializer_list<int> numbers);

// The listing of `elements` as a user reads it: "[ 1 2 3 ]" after the
// caption, "[  ]" for none.
std::string Listing(const std::vector<int>& elements);

#endif
