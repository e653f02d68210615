#include "platform/signals/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace zonedial::platform {

namespace {

// The write end of the pipe the handler reports into: a signal handler can
// reach nothing but a value like this.
volatile std::sig_atomic_t signalPipeWriteFd = -1;

extern "C" void onTerminatingSignal(int signal) {
  const int savedErrno = errno;
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(signalPipeWriteFd, &number, 1);
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  signalPipeWriteFd = pipe_[1];
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

TerminationSignals::~TerminationSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  signalPipeWriteFd = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

int TerminationSignals::take() {
  if (taken_ == 0) {
    unsigned char number = 0;
    if (::read(pipe_[0], &number, 1) == 1) taken_ = number;
  }
  return taken_;
}

}  // namespace zonedial::platform
