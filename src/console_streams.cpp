// The console's streams, the layer's only state.
#include "console.h"

namespace {

// Set by ConsoleUseStreams; nullptr stands for stdin and stdout.
// NOLINTBEGIN(*-avoid-non-const-global-variables)
std::FILE* input_stream = nullptr;
std::FILE* output_stream = nullptr;
// NOLINTEND(*-avoid-non-const-global-variables)

}  // namespace

std::FILE* ConsoleInput() { return input_stream != nullptr ? input_stream : stdin; }

std::FILE* ConsoleOutput() { return output_stream != nullptr ? output_stream : stdout; }

void ConsoleUseStreams(std::FILE* input, std::FILE* output) {
  input_stream = input;
  output_stream = output;
}
