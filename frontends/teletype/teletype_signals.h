// The signals that matter to the teletype, whose terminal stays in cooked
// mode: there the terminal itself turns Ctrl-C into SIGINT and Ctrl-\ into
// SIGQUIT. Those that come from the terminal's keys are Ctrl-Break; the same
// signals sent by another program (kill), and SIGTERM and SIGHUP, end the
// program in order. Handlers only write to a self-pipe, so a poll on fd()
// wakes and the front-end acts outside the handler. A signal that was
// ignored when this was made stays ignored (as under nohup).
//
// Signal dispositions are process-wide, so at most one TeletypeSignals may
// exist at a time; the destructor puts the previous handlers back.
#pragma once

#include <signal.h>

#include <array>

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

  int fd() const { return pipe_[0]; }  // close-on-exec
  Pending take();

 private:
  static constexpr std::array<int, 4> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  std::array<int, 2> pipe_{-1, -1};
  std::array<struct sigaction, kSignals.size()> previous_{};
  int terminate_ = 0;
};

}  // namespace zonedial::platform
