/*
 * Turns asynchronous signals into a readable descriptor and a remembered number. The constructor
 * opens the pipe, hands its write end to the handler through a global, and only then installs the
 * handlers, saving each earlier disposition. The handler records the first signal and writes a
 * byte; take() empties the pipe and returns the record. The destructor restores the dispositions
 * before it closes the pipe.
 */
#include "platform/signals/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace zonedial::platform {

namespace {

// Default action "terminate" or "core" and not a fault of the program's own
// code; the real-time signals are added at run time.
constexpr std::array kCaught = {SIGHUP,    SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                                SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
constexpr std::array kIgnored = {SIGPIPE, SIGXFSZ};

// What the handler may reach: a signal handler can reach no object.
volatile std::sig_atomic_t signalPipeWriteFd = -1;
std::atomic<int> firstSignal{0};

extern "C" void onTerminatingSignal(int signal) {
  // write may change errno, which the interrupted code could be about to read.
  const int savedErrno = errno;
  int none = 0;
  // Only a change from 0 succeeds: after SIGHUP, a SIGTERM finds SIGHUP here and leaves it.
  firstSignal.compare_exchange_strong(none, signal);
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipeWriteFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

std::vector<int> terminatingSignals() {
  std::vector<int> signals(kCaught.begin(), kCaught.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

TerminationSignals::TerminationSignals() {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  signalPipeWriteFd = pipe_[1];
  // Forgets what an earlier instance recorded, before a handler can record anew.
  firstSignal = 0;
  auto install = [this](int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    Saved saved{signal, {}};
    if (::sigaction(signal, &action, &saved.action) != 0) return;
    previous_.push_back(saved);
    if (saved.action.sa_handler == SIG_IGN) ::sigaction(signal, &saved.action, nullptr);
  };
  for (int signal : terminatingSignals()) install(signal, onTerminatingSignal);
  for (int signal : kIgnored) install(signal, SIG_IGN);
}

TerminationSignals::~TerminationSignals() {
  for (const Saved& saved : previous_) ::sigaction(saved.signal, &saved.action, nullptr);
  signalPipeWriteFd = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

int TerminationSignals::take() {
  std::array<char, 64> drained{};
  // The read end is non-blocking, so an empty pipe ends the loop with -1.
  while (::read(pipe_[0], drained.data(), drained.size()) > 0) {
  }
  return firstSignal.load();
}

}  // namespace zonedial::platform
