/*
 * Records stop, continue and resize signals for the front-end to handle outside the handler, and
 * puts the terminal back when the process crashes. The constructor fills gState and then installs
 * the handlers; onNotice sets a flag and wakes the poll through the pipe, and take() collects the
 * flags. The destructor undoes this in reverse, handlers first and pipe last. gPrevious holds the
 * replaced actions by position, so install and restore must walk the signal lists in the same
 * order.
 */
#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace zonedial::platform {
namespace {

constexpr std::array<int, 7> kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array<int, 3> kNotices = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr size_t kResetCapacity = 256;

// What the handlers may touch. A signal handler can reach no object, so this
// one record is the single process-wide state of the front-end; it is filled
// before the handlers are installed and cleared after they are removed.
struct HandlerState {
  // Doubles as the mark that a TerminalSignals exists: the constructor refuses to run unless it is
  // negative.
  int pipeRead = -1;
  int pipeWrite = -1;
  int terminal = -1;
  termios saved{};
  std::array<char, kResetCapacity> reset{};
  size_t resetLength = 0;
  // Lock-free atomics are safe in handlers and let take() clear without a race.
  std::atomic<int> stop{0};
  std::atomic<int> resumed{0};
  std::atomic<int> resized{0};
};
HandlerState gState;

struct SavedActions {
  std::array<struct sigaction, kCrashes.size() + kNotices.size()> actions{};
};
SavedActions gPrevious;

// Keeps errno intact, as the handler may run between a failed call and the code that reads its
// errno. A full pipe makes the write fail harmlessly: the bytes already in it keep the descriptor
// readable.
void wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gState.pipeWrite, &byte, 1);
  errno = saved;
}

void onNotice(int sig) {
  if (sig == SIGTSTP) gState.stop = 1;
  if (sig == SIGCONT) gState.resumed = 1;
  if (sig == SIGWINCH) gState.resized = 1;
  wake();
}

void onCrash(int sig) {
  tcsetattr(gState.terminal, TCSANOW, &gState.saved);
  [[maybe_unused]] const ssize_t n =
      write(gState.terminal, gState.reset.data(), gState.resetLength);
  // SA_RESETHAND put the default action back; the re-raised signal ends the
  // process as it would have without us once this handler returns.
  raise(sig);
}

template <size_t N>
void install(const std::array<int, N>& signals, void (*handler)(int), int flags, size_t& slot) {
  for (int sig : signals) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &gPrevious.actions[slot++]);
  }
}

template <size_t N>
void restore(const std::array<int, N>& signals, size_t& slot) {
  for (int sig : signals) sigaction(sig, &gPrevious.actions[slot++], nullptr);
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal, const termios& saved, std::string reset) {
  if (gState.pipeRead >= 0) throw std::logic_error("terminal signals are already watched");
  std::array<int, 2> fds{};
  // Non-blocking on both ends, so wake() cannot hang in a handler and the draining loop in take()
  // ends when the pipe is empty. A failure throws before gState changes, so construction can be
  // tried again.
  if (pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  gState.pipeRead = fds[0];
  gState.pipeWrite = fds[1];
  gState.terminal = terminal;
  gState.saved = saved;
  // A reset sequence longer than the buffer is cut: of 300 bytes, the first 256 are kept.
  gState.resetLength = std::min(reset.size(), kResetCapacity);
  std::memcpy(gState.reset.data(), reset.data(), gState.resetLength);
  for (std::atomic<int>* flag : {&gState.stop, &gState.resumed, &gState.resized}) {
    *flag = 0;
  }
  size_t slot = 0;
  // SA_RESETHAND limits each crash handler to one run, and SA_NODEFER leaves the signal unblocked
  // inside it so that raise can take effect there.
  install(kCrashes, onCrash, SA_RESETHAND | SA_NODEFER, slot);
  install(kNotices, onNotice, SA_RESTART, slot);
}

TerminalSignals::~TerminalSignals() {
  size_t slot = 0;
  restore(kCrashes, slot);
  restore(kNotices, slot);
  close(gState.pipeRead);
  close(gState.pipeWrite);
  gState.pipeRead = gState.pipeWrite = -1;
}

std::array<int, 2> TerminalSignals::fds() const {
  return {gState.pipeRead, termination_.fd()};
}

TerminalSignals::Pending TerminalSignals::take() {
  std::array<char, 64> buffer{};
  // Drain before reading the flags. A signal landing in between costs at most one wake-up with
  // nothing pending; in the other order its byte could be swallowed while its flag stayed unseen.
  while (read(gState.pipeRead, buffer.data(), buffer.size()) > 0) {
  }
  Pending pending;
  pending.terminate = termination_.take();
  pending.stop = gState.stop.exchange(0) != 0;
  pending.resumed = gState.resumed.exchange(0) != 0;
  pending.resized = gState.resized.exchange(0) != 0;
  return pending;
}

void TerminalSignals::stopNow() {
  struct sigaction ours {};
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTSTP, &fallback, &ours);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigset_t before{};
  // A blocked SIGTSTP would only become pending, and raise would return without stopping. The
  // SIGCONT handler stays installed meanwhile, so the next take() reports resumed.
  sigprocmask(SIG_UNBLOCK, &only, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace zonedial::platform
