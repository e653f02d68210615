// The one poll of the terminal front-end's waits (for keys, and for a
// terminal large enough): the terminal's input, the signal self-pipes, a
// descriptor the caller watches and a deadline, in one ppoll.
#pragma once

#include <array>
#include <optional>

#include "platform/frontend.h"

namespace zonedial::platform {

struct TerminalReady {
  bool input = false;    // the terminal has bytes to read
  bool hangUp = false;   // the terminal is gone (hang-up, error)
  bool signal = false;   // a signal pipe has something
  bool watched = false;  // `watchFd` is readable, hung up or failed
};

// Waits until one of them is ready or `deadline` passes (none: no limit).
// An interrupted poll, a timeout and -1 descriptors report nothing ready.
TerminalReady waitForTerminal(int terminalFd, std::array<int, 2> signalFds, int watchFd,
                              std::optional<Clock::time_point> deadline);

}  // namespace zonedial::platform
