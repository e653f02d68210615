// The signals as the teletype takes them. Its terminal stays in cooked mode,
// so the terminal itself turns Ctrl-C into SIGINT and Ctrl-\ into SIGQUIT:
// those two, when the terminal sent them, are Ctrl-Break. Every signal that
// would end the process, the same two sent by a program (kill) included,
// goes to the process's one catcher (TerminationSignals), which ends the
// program in order. Handlers only write to self-pipes, so a poll on the two
// descriptors wakes and the front-end acts outside the handler.
//
// Signal dispositions are process-wide, so at most one TeletypeSignals (and
// no other TerminationSignals) may exist at a time; the destructor puts the
// previous handlers back.
#pragma once

#include <signal.h>

#include <array>

#include "platform/signals/termination_signals.h"

namespace zonedial::platform {

class TeletypeSignals {
 public:
  struct Pending {
    int terminate = 0;      // the first ending signal; it stays reported
    bool breakKey = false;  // Ctrl-C or Ctrl-\ typed since the last take
  };

  TeletypeSignals();  // throws std::system_error when no pipe can be made
  ~TeletypeSignals();
  TeletypeSignals(const TeletypeSignals&) = delete;
  TeletypeSignals& operator=(const TeletypeSignals&) = delete;

  // Readable when take() has something to tell (both close-on-exec).
  int terminateFd() const { return terminations_.fd(); }
  int breakFd() const { return breaks_[0]; }
  Pending take();

 private:
  static constexpr std::array<int, 2> kKeySignals = {SIGINT, SIGQUIT};
  TerminationSignals terminations_;  // first: the key signals' handlers go on top of its own
  std::array<int, 2> breaks_{-1, -1};
  std::array<struct sigaction, kKeySignals.size()> previous_{};
  std::array<bool, kKeySignals.size()> installed_{};
};

}  // namespace zonedial::platform
