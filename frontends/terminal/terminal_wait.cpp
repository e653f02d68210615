/*
 * Turns a deadline into a relative timeout, polls four descriptors once with ppoll() and sorts the
 * results into flags.
 */
#include "frontends/terminal/terminal_wait.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

namespace zonedial::platform {

TerminalReady waitForTerminal(int terminalFd, std::array<int, 2> signalFds, int watchFd,
                              std::optional<Clock::time_point> deadline) {
  timespec timeout{};
  timespec* limit = nullptr;
  if (deadline) {
    // A deadline already past becomes zero, a poll that returns at once; ppoll() rejects a
    // negative timeout.
    const auto left = std::max(*deadline - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // 2.5 s left is 2,500,000,000 ns, split into 2 s and 500,000,000 ns.
    timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    limit = &timeout;
  }
  std::array<pollfd, 4> fds = {{{terminalFd, POLLIN, 0},
                                {signalFds[0], POLLIN, 0},
                                {signalFds[1], POLLIN, 0},
                                {watchFd, POLLIN, 0}}};
  TerminalReady ready;
  if (ppoll(fds.data(), fds.size(), limit, nullptr) <= 0) return ready;
  ready.input = (fds[0].revents & POLLIN) != 0;
  // Can be set together with input, when unread bytes remain after a hang-up.
  ready.hangUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  ready.signal = ((fds[1].revents | fds[2].revents) & POLLIN) != 0;
  ready.watched = (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  return ready;
}

}  // namespace zonedial::platform
