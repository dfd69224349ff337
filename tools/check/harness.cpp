// Runs one call of a list operation, as tools/check_student.py asks, and
// reports what it did: every store it made into the list's record, in
// order, with the store's address in the code; its result; the list after
// it; and the console's bytes.
//
//   harness FD OPERATION LIST [ARG...]      (the console's input on stdin)
//
// LIST is the list's elements, comma-separated ("-" for none). The report
// goes to file descriptor FD, written only once the call has returned, so
// that a call that crashes or exits leaves no "end" line:
//
//   store OFFSET VALUE PC   a store, OFFSET bytes into the record
//   result VALUE            (an operation that returns nothing has none)
//   list LENGTH E1 E2 ...   the record after the call (at most its capacity)
//   output HEX              the console's bytes, in hex
//   end
//
// The operations' file is built with clang's
// -fsanitize-coverage=trace-pc-guard,trace-stores, which calls
// __sanitizer_cov_store4 before each 4-byte store of that file (and
// store1/2/8/16 for the other widths); nothing else of the run is built so.
// A store is before the fact: its value is read at the next thing the
// operation does, or when it returns.
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "seq_list.h"

namespace {

// The record, with room after it, so that a store just past the record is
// seen and named rather than lost in some other variable.
struct Arena {
  ArrayList list;
  int past[16];
};
Arena arena;

struct Store {
  std::uintptr_t offset;
  std::uintptr_t pc;
  std::int32_t value;
};
// A call that stores more than this (a loop that never ends, say) is cut
// short by its time limit; what it stored first is what tells.
constexpr int kMostStores = 4096;
Store stores[kMostStores];
int storeCount = 0;
int settled = 0;  // the stores before this one have their values

// The last store is in memory now: its value (its words' values) is read.
void Settle() {
  for (; settled < storeCount; ++settled) {
    Store& store = stores[settled];
    std::memcpy(&store.value, reinterpret_cast<const unsigned char*>(&arena) + store.offset,
                sizeof store.value);
  }
}

// A store of `size` bytes at `address`, from code at `pc`: recorded if it
// falls in the arena, a 4-byte word at a time (a narrower one as the word
// it is in).
void Stored(const void* address, std::size_t size, std::uintptr_t pc) {
  Settle();
  const auto begin = reinterpret_cast<std::uintptr_t>(&arena);
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (at < begin || at >= begin + sizeof arena) return;
  const std::uintptr_t end = at - begin + size;
  for (std::uintptr_t word = (at - begin) / 4 * 4; word < end && word < sizeof arena; word += 4) {
    if (storeCount == kMostStores) return;
    stores[storeCount++] = Store{word, pc, 0};
  }
}

// The list as LIST gives it; false where it is not one.
bool ReadList(const char* text) {
  arena.list.length = 0;
  if (std::strcmp(text, "-") == 0) return true;
  const char* at = text;
  while (*at != '\0') {
    if (arena.list.length == kListCapacity) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(at, &end, 10);
    if (end == at || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    arena.list.data[arena.list.length++] = static_cast<int>(value);
    at = *end == ',' ? end + 1 : end;
    if (*end != ',' && *end != '\0') return false;
  }
  return true;
}

bool ReadInt(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || read < INT32_MIN || read > INT32_MAX) {
    return false;
  }
  value = static_cast<int>(read);
  return true;
}

// Calls `name` with `args` on the arena's list; false where there is no such
// operation or not its number of arguments.
bool Call(const char* name, const int* args, int count, bool& returned, int& result) {
  ArrayList& L = arena.list;
  returned = false;
  auto takes = [&](int n) { return count == n; };
  if (std::strcmp(name, "InitList") == 0 && takes(0)) {
    InitList(L);
  } else if (std::strcmp(name, "DestroyList") == 0 && takes(0)) {
    DestroyList(L);
  } else if (std::strcmp(name, "PutSeqList") == 0 && takes(1)) {
    PutSeqList(L, args[0]);
  } else if (std::strcmp(name, "LengthList") == 0 && takes(0)) {
    result = LengthList(L);
    returned = true;
  } else if (std::strcmp(name, "PositionList") == 0 && takes(1)) {
    result = PositionList(L, args[0]);
    returned = true;
  } else if (std::strcmp(name, "InsertList") == 0 && takes(2)) {
    result = InsertList(L, args[0], args[1]);
    returned = true;
  } else if (std::strcmp(name, "OutputSeqList") == 0 && takes(0)) {
    OutputSeqList(L);
  } else {
    return false;
  }
  Settle();
  return true;
}

}  // namespace

extern "C" {
void __sanitizer_cov_trace_pc_guard_init(std::uint32_t*, std::uint32_t*) {}
void __sanitizer_cov_trace_pc_guard(std::uint32_t*) { Settle(); }
void __sanitizer_cov_store1(std::uint8_t* p) {
  Stored(p, 1, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}
void __sanitizer_cov_store2(std::uint16_t* p) {
  Stored(p, 2, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}
void __sanitizer_cov_store4(std::uint32_t* p) {
  Stored(p, 4, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}
void __sanitizer_cov_store8(std::uint64_t* p) {
  Stored(p, 8, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}
void __sanitizer_cov_store16(void* p) {
  Stored(p, 16, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
}
}

int main(int argc, char** argv) {
  constexpr int kMostArgs = 2;
  int args[kMostArgs] = {};
  constexpr int kFirstArg = 4;
  const int count = argc - kFirstArg;
  int fd = -1;
  if (argc < kFirstArg || count > kMostArgs || !ReadInt(argv[1], fd) || !ReadList(argv[3])) {
    std::fputs("usage: harness FD OPERATION LIST [ARG...]\n", stderr);
    return 2;
  }
  for (int k = 0; k < count; ++k) {
    if (!ReadInt(argv[kFirstArg + k], args[k])) {
      std::fprintf(stderr, "harness: not an int: %s\n", argv[kFirstArg + k]);
      return 2;
    }
  }
  std::FILE* report = fdopen(fd, "w");
  std::FILE* output = std::tmpfile();
  if (report == nullptr || output == nullptr) {
    std::perror("harness");
    return 2;
  }
  ConsoleUseStreams(nullptr, output);
  bool returned = false;
  int result = 0;
  if (!Call(argv[2], args, count, returned, result)) {
    std::fprintf(stderr, "harness: no operation %s with %d arguments\n", argv[2], count);
    return 2;
  }
  std::fflush(output);
  for (int k = 0; k < storeCount; ++k) {
    std::fprintf(report, "store %" PRIuPTR " %" PRId32 " %" PRIxPTR "\n", stores[k].offset,
                 stores[k].value, stores[k].pc);
  }
  if (returned) std::fprintf(report, "result %d\n", result);
  // A length outside the record's is reported as it is, with no elements.
  const int length = arena.list.length;
  std::fprintf(report, "list %d", length);
  if (length >= 0 && length <= kListCapacity) {
    for (int k = 0; k < length; ++k) std::fprintf(report, " %d", arena.list.data[k]);
  }
  std::fputs("\noutput ", report);
  std::rewind(output);
  for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) {
    std::fprintf(report, "%02x", static_cast<unsigned>(c));
  }
  std::fputs("\nend\n", report);
  return std::fclose(report) == 0 ? 0 : 2;
}
