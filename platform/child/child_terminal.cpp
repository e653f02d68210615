#include "platform/child/child_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/child/session_processes.h"
#include "platform/codes/key_bytes.h"

namespace zonedial::platform {

namespace {

// One pump reads at most this much, so keys and redraws go on under a flood.
constexpr std::size_t kPumpLimit = 64 * 1024;
// After the child has ended, what is still in the line is read up to this.
constexpr std::size_t kDrainLimit = 1024 * 1024;
// Keys the child does not read are kept up to this, then dropped.
constexpr std::size_t kMaxPendingInput = 64 * 1024;
constexpr int kReapGraceMilliseconds = 500;

// What exec needs, built before the fork: between fork and exec the child
// may only make async-signal-safe calls.
struct ExecImage {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;
};

bool isTerminalSizeVariable(std::string_view entry) {
  for (std::string_view name : {"TERM=", "COLUMNS=", "LINES="}) {
    if (entry.starts_with(name)) return true;
  }
  return false;
}

// The terminal description the child gets. The emulator carries out every
// capability of the standard "xterm" entry (application cursor keys, the
// alternate screen, scrolling regions, repeat, 8 colours and their bright
// twins) but invisible text and left-right margins, which no full-screen
// program needs; "xterm-256color" would promise shades that land as the
// nearest of our 16, "xterm-16color" is missing on many systems, and a
// description of our own would be unknown on the hosts a child reaches.
constexpr const char* kChildTerm = "TERM=xterm";

ExecImage makeExecImage(const std::vector<std::string>& argv) {
  ExecImage image;
  std::vector<std::string> environment;
  for (char** entry = environ; entry && *entry; ++entry) {
    if (!isTerminalSizeVariable(*entry)) environment.emplace_back(*entry);
  }
  environment.emplace_back(kChildTerm);
  image.strings.reserve(argv.size() + environment.size());
  image.strings.insert(image.strings.end(), argv.begin(), argv.end());
  image.strings.insert(image.strings.end(), environment.begin(), environment.end());
  for (std::size_t i = 0; i < image.strings.size(); ++i) {
    (i < argv.size() ? image.argv : image.envp).push_back(image.strings[i].data());
  }
  image.argv.push_back(nullptr);
  image.envp.push_back(nullptr);
  return image;
}

// Runs in the forked child: a clean slate of signals and descriptors, then
// exec; a failed exec reports its errno through the pipe.
[[noreturn]] void execChild(const ExecImage& image, int errorPipe) {
  // Also what we ignore (SIGPIPE, SIGXFSZ) or found ignored: an ignored
  // signal would stay ignored across the exec.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &fallback, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (errorPipe > 3) close_range(3, static_cast<unsigned>(errorPipe - 1), 0);
  close_range(static_cast<unsigned>(errorPipe + 1), ~0U, 0);
  execvpe(image.argv[0], image.argv.data(), image.envp.data());
  const int error = errno;
  [[maybe_unused]] const auto written = write(errorPipe, &error, sizeof error);
  _exit(127);
}

// The exec's outcome: 0 when the pipe closed unwritten (exec succeeded).
int readExecError(int errorPipe) {
  int error = 0;
  std::size_t got = 0;
  while (got < sizeof error) {
    const ssize_t n = read(errorPipe, reinterpret_cast<char*>(&error) + got, sizeof error - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got == sizeof error ? error : 0;
}

// Without a zombie to reap (SIGCHLD ignored, so the system reaped it) the
// child has ended all the same.
bool childHasEnded(pid_t pid, int& status) {
  pid_t done = 0;
  do {
    done = waitpid(pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  return done == pid || (done < 0 && errno == ECHILD);
}

}  // namespace

ChildTerminal::ChildTerminal(ForkPty forkPty) : forkPty_(std::move(forkPty)) {
  if (!forkPty_) {
    forkPty_ = [](int* master, const struct winsize* size) {
      return forkpty(master, nullptr, nullptr, size);
    };
  }
}

ChildTerminal::~ChildTerminal() {
  end();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

int ChildTerminal::start(const std::vector<std::string>& argv, const VideoMemory& screen,
                         TextColours colours) {
  if (argv.empty() || argv.front().empty()) return ENOENT;
  screen_ = std::make_unique<ChildScreen>(screen, colours);
  const ExecImage image = makeExecImage(argv);
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return errno;
  // With standard input closed the pipe could land on 0-2, which the child's
  // terminal takes over; keep it above them.
  for (int& end : errorPipe) {
    if (end < 3) {
      const int moved = fcntl(end, F_DUPFD_CLOEXEC, 3);
      close(end);
      end = moved;
    }
  }
  if (errorPipe[0] < 0 || errorPipe[1] < 0) return EMFILE;
  struct winsize size {};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  int master = -1;
  const pid_t pid = forkPty_(&master, &size);
  if (pid == 0) {
    close(errorPipe[0]);
    execChild(image, errorPipe[1]);
  }
  const int forkError = errno;
  close(errorPipe[1]);
  if (pid < 0) {
    close(errorPipe[0]);
    return forkError;
  }
  const int execError = readExecError(errorPipe[0]);
  close(errorPipe[0]);
  pid_ = pid;
  master_ = master;
  if (execError != 0) {
    reapWithin(kReapGraceMilliseconds);
    return execError;
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  watch_ = ChildWatch(master_, pid_);
  // Should the program be killed, the guard ends the session; without a
  // guard (no fork to spare) the orderly ends still hold.
  guard_.watch(pid_, ChildGuard::Scope::session);
  char slaveName[128];
  if (ptsname_r(master_, slaveName, sizeof slaveName) == 0) {
    slave_ = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  return 0;
}

int ChildTerminal::masterFd() const {
  return hungUp_ || finished_ ? -1 : master_;
}

int ChildTerminal::waitFd() const {
  return hungUp_ || finished_ ? -1 : watch_.fd();
}

bool ChildTerminal::readOutput(std::size_t limit) {
  bool any = false;
  char buffer[4096];
  std::size_t total = 0;
  while (!hungUp_ && total < limit) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      screen_->feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      total += static_cast<std::size_t>(n);
      any = true;
      hasWritten_ = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      // EIO: every holder of the other side has closed it.
      hungUp_ = true;
    }
  }
  return any;
}

bool ChildTerminal::pump(VideoMemory& screen) {
  if (!started() || finished_) return false;
  bool changed = readOutput(kPumpLimit);
  int status = 0;
  if (hungUp_) {
    reapWithin(kReapGraceMilliseconds);
  } else if (childHasEnded(pid_, status)) {
    // Something the child started may hold the line open: take what is there and stop.
    changed = readOutput(kDrainLimit) || changed;
    finish(status);
  }
  if (changed) {
    screen_->land(screen);
    sendBytes(screen_->takeReplies());
  }
  flushInput();
  return changed || finished_;
}

std::size_t ChildTerminal::unreadInput() const {
  int waiting = 0;
  if (slave_ >= 0 && !finished_ && ioctl(slave_, FIONREAD, &waiting) != 0) waiting = 0;
  return pendingInput_.size() + static_cast<std::size_t>(std::max(waiting, 0));
}

void ChildTerminal::sendKey(Key key) {
  if (screen_) sendBytes(keyBytes(key, screen_->keyModes()));
}

void ChildTerminal::sendPaste(std::string_view text) {
  if (screen_) sendBytes(pasteBytes(text, screen_->keyModes()));
}

void ChildTerminal::sendBytes(std::string_view bytes) {
  if (finished_ || master_ < 0) return;
  const std::size_t room = kMaxPendingInput - std::min(kMaxPendingInput, pendingInput_.size());
  pendingInput_.append(bytes.substr(0, room));
  flushInput();
}

void ChildTerminal::flushInput() {
  while (!pendingInput_.empty() && !finished_ && !hungUp_) {
    const ssize_t n = write(master_, pendingInput_.data(), pendingInput_.size());
    if (n > 0) {
      pendingInput_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the child is not reading now; try again on the next pump
    }
  }
}

void ChildTerminal::signalSession(int signal) {
  if (pid_ <= 0) return;
  // The child leads its own session (forkpty made it), so its id is the session's.
  std::vector<pid_t> groups = liveGroupsOfSession(pid_);
  if (!finished_ && std::find(groups.begin(), groups.end(), pid_) == groups.end()) {
    groups.push_back(pid_);
  }
  for (const pid_t group : groups) {
    kill(-group, signal);
    if (signal != SIGKILL) kill(-group, SIGCONT);
  }
}

bool ChildTerminal::reapedAndSessionGone() {
  int status = 0;
  if (!finished_ && childHasEnded(pid_, status)) finish(status);
  return finished_ && liveGroupsOfSession(pid_).empty();
}

bool ChildTerminal::sessionGoneWithin(std::chrono::milliseconds grace) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!reapedAndSessionGone()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void ChildTerminal::end() {
  endSession();
  guard_.dismiss();
}

void ChildTerminal::endSession() {
  if (pid_ <= 0 || reapedAndSessionGone()) return;
  for (const int signal : {SIGHUP, SIGTERM, SIGKILL}) {
    signalSession(signal);
    if (sessionGoneWithin(kEndGrace)) return;
  }
  // What SIGKILL did not end within the grace is beyond us (a process stuck
  // in the kernel); the child at least is reaped.
  if (!finished_) reapWithin(0);
}

void ChildTerminal::finish(int status) {
  exitStatus_ = status;
  finished_ = true;
  pendingInput_.clear();
  watch_ = ChildWatch();
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  master_ = -1;
  slave_ = -1;
}

void ChildTerminal::reapWithin(int milliseconds) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  finish(status);
}

}  // namespace zonedial::platform
