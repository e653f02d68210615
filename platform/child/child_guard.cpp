#include "platform/child/child_guard.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/child/session_processes.h"

namespace zonedial::platform {

namespace {

constexpr int kGraceMilliseconds = 1000;
constexpr int kLookEveryMilliseconds = 10;

struct Watched {
  pid_t id;
  ChildGuard::Scope scope;
  int signal;  // 0: only count
  bool any;
};

bool belongs(const ProcessStat& process, const Watched& watched) {
  return watched.scope == ChildGuard::Scope::session ? process.session == watched.id
                                                     : process.group == watched.id;
}

// Signals (or counts) the group of every watched process still alive.
void visitWatched(const ProcessStat& process, void* context) {
  auto& watched = *static_cast<Watched*>(context);
  if (!belongs(process, watched)) return;
  watched.any = true;
  if (watched.signal == 0) return;
  kill(-process.group, watched.signal);
  // A stopped process sees the signal only once it runs.
  if (watched.signal != SIGKILL) kill(-process.group, SIGCONT);
}

bool signalWatched(pid_t id, ChildGuard::Scope scope, int signal) {
  Watched watched{id, scope, signal, false};
  forEachLiveProcess(visitWatched, &watched);
  return watched.any;
}

long long monotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleepMilliseconds(int milliseconds) {
  timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// As the orderly end: each signal, then up to a grace for everything to go.
void endWatched(pid_t id, ChildGuard::Scope scope) {
  for (const int signal : {SIGHUP, SIGTERM, SIGKILL}) {
    if (!signalWatched(id, scope, signal)) return;
    const long long deadline = monotonicMilliseconds() + kGraceMilliseconds;
    while (monotonicMilliseconds() < deadline) {
      sleepMilliseconds(kLookEveryMilliseconds);
      if (!signalWatched(id, scope, 0)) return;
    }
  }
}

// The guard, in the forked process: only async-signal-safe calls, since the
// program may have had other threads.
[[noreturn]] void runGuard(int pipe, pid_t id, ChildGuard::Scope scope) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    // The signals that end the program in order are the program's to act on:
    // it dismisses the guard then.
    const bool ignored =
        signal == SIGHUP || signal == SIGINT || signal == SIGQUIT || signal == SIGTERM;
    action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigaction(signal, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // A group of its own, so a signal to the program's group spares it.
  setpgid(0, 0);
  // Holding nothing else: no terminal, no pipe a reader waits to see closed.
  if (pipe > 0) close_range(0, static_cast<unsigned>(pipe - 1), 0);
  close_range(static_cast<unsigned>(pipe + 1), ~0U, 0);
  char told = 0;
  ssize_t got = 0;
  do {
    got = read(pipe, &told, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) endWatched(id, scope);
  _exit(0);
}

}  // namespace

int ChildGuard::watch(pid_t id, Scope scope) {
  dismiss();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  // Until the guard has its own dispositions, a signal must not run one of
  // the program's handlers in it.
  sigset_t all, saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[1]);
    runGuard(ends[0], id, scope);
  }
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  close(ends[0]);
  if (pid < 0) {
    close(ends[1]);
    return forkError;
  }
  guard_ = pid;
  tell_ = ends[1];
  return 0;
}

void ChildGuard::dismiss() {
  if (guard_ <= 0) return;
  const char done = 1;
  ssize_t sent = 0;
  do {
    sent = write(tell_, &done, 1);
  } while (sent < 0 && errno == EINTR);
  close(tell_);
  int status = 0;
  while (waitpid(guard_, &status, 0) < 0 && errno == EINTR) {
  }
  guard_ = -1;
  tell_ = -1;
}

}  // namespace zonedial::platform
