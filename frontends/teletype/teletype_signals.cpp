#include "frontends/teletype/teletype_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace zonedial::platform {

namespace {

volatile std::sig_atomic_t signalPipeWriteFd = -1;

// One byte per signal: its number, with the high bit set when the terminal's
// line discipline sent it (a key), not a program.
constexpr unsigned char kFromTerminal = 0x80;

extern "C" void onTeletypeSignal(int signal, siginfo_t* info, void* /*context*/) {
  const int savedErrno = errno;
  unsigned char byte = static_cast<unsigned char>(signal);
  if ((signal == SIGINT || signal == SIGQUIT) && info != nullptr && info->si_code == SI_KERNEL) {
    byte |= kFromTerminal;
  }
  [[maybe_unused]] const ssize_t written = ::write(signalPipeWriteFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TeletypeSignals::TeletypeSignals() {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  signalPipeWriteFd = pipe_[1];
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = onTeletypeSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

TeletypeSignals::~TeletypeSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  signalPipeWriteFd = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

TeletypeSignals::Pending TeletypeSignals::take() {
  Pending pending;
  unsigned char byte = 0;
  while (::read(pipe_[0], &byte, 1) == 1) {
    if ((byte & kFromTerminal) != 0) {
      pending.breakKey = true;
    } else if (terminate_ == 0) {
      terminate_ = byte;
    }
  }
  pending.terminate = terminate_;
  return pending;
}

}  // namespace zonedial::platform
