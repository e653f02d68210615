// The signals that matter while the terminal is ours. The terminating ones
// are the process's one catcher's (TerminationSignals); on top of it, the
// handlers here do only async-signal-safe work: a stop, a continue or a
// resize is recorded and one byte goes down a self-pipe, so a poll on fds()
// wakes and the front-end acts outside the handler. A crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) writes the saved
// terminal modes back with tcsetattr, writes the prepared reset sequence and
// re-raises the signal.
//
// Signal dispositions are process-wide, so at most one TerminalSignals may
// exist at a time; the destructor puts the previous handlers back.
#pragma once

#include <termios.h>

#include <array>
#include <string>

#include "platform/signals/termination_signals.h"

namespace zonedial::platform {

class TerminalSignals {
 public:
  struct Pending {
    int terminate = 0;     // the first terminating signal; 0 when none
    bool stop = false;     // SIGTSTP: the user asked to suspend
    bool resumed = false;  // SIGCONT
    bool resized = false;  // SIGWINCH
  };

  // `terminal` is the descriptor to restore on a crash; `saved` its modes as
  // they were before we took it; `reset` the bytes that undo our settings
  // (attributes, cursor, keypad and alternate screen).
  TerminalSignals(int terminal, const termios& saved, std::string reset);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Readable when take() has something.
  std::array<int, 2> fds() const;
  Pending take();  // what arrived since the last call; the terminate signal stays reported

  // Stops the process as SIGTSTP's default would, and returns once it is continued.
  void stopNow();

 private:
  TerminationSignals termination_;
};

}  // namespace zonedial::platform
