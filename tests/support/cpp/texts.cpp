/*
 * Builds expected output from the tests' own texts and plain numbers.
 */
#include "texts.h"

std::string Fill(std::string_view pattern, std::initializer_list<int> numbers) {
  std::string text(pattern);
  std::size_t from = 0;
  for (const int number : numbers) {
    const std::size_t mark = text.find("%d", from);
    if (mark == std::string::npos) {
      break;
    }
    const std::string digits = std::to_string(number);
    text.replace(mark, 2, digits);
    from = mark + digits.size();
  }
  return text;
}

std::string Listing(const std::vector<int>& elements) {
  std::string text(texts::kListingOpening);
  for (const int e : elements) {
    text += std::to_string(e) + " ";
  }
  // Each element brings its own trailing blank, so only the empty list needs one before the
  // bracket: "[ 1 2 ]" but "[  ]".
  return text + (elements.empty() ? " ]\n" : "]\n");
}
