#include "frontends/teletype/teletype_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace zonedial::platform {

namespace {

// What the handler may reach: a signal handler can reach no object.
volatile std::sig_atomic_t breakPipeWriteFd = -1;
// The common catcher's handlers for SIGINT and SIGQUIT, for the signals a
// program sent.
void (*volatile catcherForInterrupt)(int) = nullptr;
void (*volatile catcherForQuit)(int) = nullptr;

extern "C" void onKeySignal(int signal, siginfo_t* info, void* /*context*/) {
  const int savedErrno = errno;
  // The terminal's line discipline sends them as the kernel; kill() as a user.
  if (info != nullptr && info->si_code == SI_KERNEL) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(breakPipeWriteFd, &byte, 1);
  } else {
    void (*catcher)(int) = signal == SIGINT ? catcherForInterrupt : catcherForQuit;
    if (catcher != nullptr) catcher(signal);
  }
  errno = savedErrno;
}

}  // namespace

TeletypeSignals::TeletypeSignals() {
  if (::pipe2(breaks_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  breakPipeWriteFd = breaks_[1];
  for (std::size_t i = 0; i < kKeySignals.size(); ++i) {
    ::sigaction(kKeySignals[i], nullptr, &previous_[i]);
    // Ignored when we started (as under nohup): it stays ignored.
    const bool caught = (previous_[i].sa_flags & SA_SIGINFO) == 0 &&
                        previous_[i].sa_handler != SIG_IGN && previous_[i].sa_handler != SIG_DFL;
    if (!caught) continue;
    if (kKeySignals[i] == SIGINT) {
      catcherForInterrupt = previous_[i].sa_handler;
    } else {
      catcherForQuit = previous_[i].sa_handler;
    }
    struct sigaction action {};
    action.sa_sigaction = onKeySignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed_[i] = ::sigaction(kKeySignals[i], &action, nullptr) == 0;
  }
}

TeletypeSignals::~TeletypeSignals() {
  for (std::size_t i = 0; i < kKeySignals.size(); ++i) {
    if (installed_[i]) ::sigaction(kKeySignals[i], &previous_[i], nullptr);
  }
  catcherForInterrupt = nullptr;
  catcherForQuit = nullptr;
  breakPipeWriteFd = -1;
  ::close(breaks_[0]);
  ::close(breaks_[1]);
}

TeletypeSignals::Pending TeletypeSignals::take() {
  Pending pending;
  std::array<char, 64> drained{};
  while (::read(breaks_[0], drained.data(), drained.size()) > 0) pending.breakKey = true;
  pending.terminate = terminations_.take();
  return pending;
}

}  // namespace zonedial::platform
