// SIGTERM, SIGHUP and SIGINT sent to the program from outside, reported
// through a self-pipe so that a poll wakes and the front-end ends the program
// in order (files flushed and closed) outside the handler. A signal that was
// ignored when this was made stays ignored (as under nohup).
//
// Signal dispositions are process-wide, so at most one TerminationSignals
// may exist at a time; the destructor puts the previous handlers back.
#pragma once

#include <signal.h>

#include <array>

namespace zonedial::platform {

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
  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};
  std::array<int, 2> pipe_{-1, -1};
  std::array<struct sigaction, kSignals.size()> previous_{};
  int taken_ = 0;
};

}  // namespace zonedial::platform
