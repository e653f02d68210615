// The process's one catcher for the signals that would end it. Every signal
// whose default action ends the process, but for the crash signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS: a fault of our own, left
// to whoever restores the terminal on a crash) and SIGKILL and SIGSTOP, is
// caught: the first one is recorded and a byte goes down a self-pipe, so a
// poll wakes and the front-end ends the program in order (terminal restored,
// files closed, sound stopped, child ended) outside the handler, and the
// process exits with 128 + the signal. SIGPIPE and SIGXFSZ are ignored
// instead, so the write that caused them fails with EPIPE or EFBIG and takes
// its ordinary path. A signal that was ignored when this was made stays
// ignored (as under nohup).
//
// Signal dispositions are process-wide, so at most one TerminationSignals
// may exist at a time; the destructor puts the previous handlers back.
#pragma once

#include <signal.h>

#include <array>
#include <vector>

namespace zonedial::platform {

// The signals TerminationSignals catches, in ascending order (the real-time
// ones included).
std::vector<int> terminatingSignals();

class TerminationSignals {
 public:
  TerminationSignals();  // throws std::system_error when no pipe can be made
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Readable once a signal has arrived. Close-on-exec, so a child program
  // does not hold it.
  int fd() const { return pipe_[0]; }
  // The first signal that arrived, or 0. It stays reported: the program is
  // to end, so every later look says so too.
  int take();

 private:
  struct Saved {
    int signal;
    struct sigaction action;
  };
  std::array<int, 2> pipe_{-1, -1};
  std::vector<Saved> previous_;
};

}  // namespace zonedial::platform
