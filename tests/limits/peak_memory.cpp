// peak_memory PROGRAM [ARGS...]: runs PROGRAM with this process's standard
// streams and prints its exit status and peak resident memory in KiB to
// standard error, as "status peak_kib".
//
// A child keeps the peak of the process it was forked from, so a program
// started straight from a large test harness would report the harness's
// memory; this launcher is small.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: peak_memory PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) {
    std::perror("peak_memory");
    return 2;
  }
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#if defined(__APPLE__)
  const long peak_kib = usage.ru_maxrss / 1024;  // macOS counts bytes
#else
  const long peak_kib = usage.ru_maxrss;  // Linux counts KiB
#endif
  std::fprintf(stderr, "%d %ld\n", exit_status, peak_kib);
  return 0;
}
