// Runs a program RUNS times, its output to /dev/null, and prints the median
// wall time from spawn to exit in microseconds, the median peak RSS in kB and
// the fastest wall time (the steadiest figure on a busy machine).
// Usage: startup_runner RUNS PROGRAM [ARGUMENT...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int runs = std::atoi(argv[1]);
  std::vector<double> micros;
  std::vector<long> rss;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    const auto end = std::chrono::steady_clock::now();
    // 1 is an answer ("not local"), as grep's 1 is, not a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      std::fprintf(stderr, "%s failed (status %d)\n", argv[2], status);
      return 1;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    rss.push_back(usage.ru_maxrss);
  }
  std::printf("%.0f %ld %.0f\n", median(micros), median(rss),
              *std::min_element(micros.begin(), micros.end()));
  return 0;
}
