// Throughput of the console's number reader, at several input sizes, next to
// the plainest possible loop over the same C library buffer. Run it with
//   build/gcc/bench/reader_benchmark
// and read bytes_per_second; the complexity lines fit the time against the
// input size (O(N) means it grows linearly).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "console.h"
#include "console_stdio.h"

namespace {

enum Shape { kNumbers, kLongToken, kBlanks };

// `size` bytes of one shape of input, written to a temporary file so that
// every read goes through the C library's buffer as standard input would.
std::FILE* MakeInput(Shape shape, std::size_t size) {
  std::string text;
  text.reserve(size);
  switch (shape) {
    case kNumbers:  // what a user types: numbers and line breaks
      while (text.size() < size) {
        text += "-1234567 89 1000000\n";
      }
      break;
    case kLongToken:
      text.assign(size, '7');
      break;
    case kBlanks:
      while (text.size() < size) {
        text += " \t\r\n";
      }
      break;
  }
  text.resize(size);
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  return file;
}

void ReadAll(benchmark::State& state, Shape shape) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::FILE* input = MakeInput(shape, size);
  ConsoleUseStreams(input, nullptr);
  for (auto _ : state) {
    std::rewind(input);
    int value = 0;
    long tokens = 0;
    while (ConsoleReadInt(value) != ReadResult::kEnd) {
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    benchmark::DoNotOptimize(value);
  }
  ConsoleUseStreams(nullptr, nullptr);
  std::fclose(input);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

// The floor: every byte fetched from the C library buffer the way the
// reader fetches it, and nothing else done.
void PlainCharacterLoop(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::FILE* input = MakeInput(kNumbers, size);
  for (auto _ : state) {
    std::rewind(input);
    long count = 0;
    while (ConsoleNextByte(input) != EOF) {
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  std::fclose(input);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}

void Numbers(benchmark::State& state) { ReadAll(state, kNumbers); }
void LongToken(benchmark::State& state) { ReadAll(state, kLongToken); }
void Blanks(benchmark::State& state) { ReadAll(state, kBlanks); }

constexpr std::int64_t kSmallest = 1 << 20;  // 1 MiB
constexpr std::int64_t kLargest = 1 << 26;   // 64 MiB

BENCHMARK(PlainCharacterLoop)
    ->RangeMultiplier(4)
    ->Range(kSmallest, kLargest)
    ->Complexity(benchmark::oN);
BENCHMARK(Numbers)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Complexity(benchmark::oN);
BENCHMARK(LongToken)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Complexity(benchmark::oN);
BENCHMARK(Blanks)->RangeMultiplier(4)->Range(kSmallest, kLargest)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
