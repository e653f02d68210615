#include "frontends/teletype/own_terminal_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/process/full_write.h"

namespace zonedial::platform {

namespace {

constexpr int kGraceMs = 500;

// argv[0] as execv needs it: as given with a slash, else the first
// executable of that name on PATH. Searched before the fork, where the
// child may call only what is safe after one.
std::string resolve(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const auto colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate =
        (std::filesystem::path(dir.empty() ? std::string_view(".") : dir) / name).string();
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

// The terminal's foreground is changed from a process group that may be in
// the background: without SIGTTOU blocked that would stop us.
void setForeground(int terminal, pid_t group) {
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &saved);
  ::tcsetpgrp(terminal, group);
  ::sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeChild(const std::string& path, char* const* argv, int terminal,
                              bool foreground, int feedRead, int feedWrite, int report) {
  ::setpgid(0, 0);
  if (foreground) setForeground(terminal, ::getpid());
  // Every signal at its default, the ignored ones too (SIGPIPE, SIGXFSZ):
  // an ignored signal would stay ignored across the exec.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::sigaction(signal, &fallback, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (feedRead >= 0) {
    ::dup2(feedRead, STDIN_FILENO);
    ::close(feedRead);
    ::close(feedWrite);
  }
  // The program's own descriptors (message files, pipes) are not the child's.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execv(path.c_str(), argv);
  const int err = errno;
  // Async-signal-safe, as all that a forked child may call: a write and a poll.
  writeFully(report, std::string_view(reinterpret_cast<const char*>(&err), sizeof err));
  ::_exit(127);
}

}  // namespace

OwnTerminalChild::~OwnTerminalChild() {
  if (pid_ > 0 && !finished()) hangUp();
  closeFeed();
  if (feedRead_ >= 0) ::close(feedRead_);
  if (pidFd_ >= 0) ::close(pidFd_);
}

int OwnTerminalChild::start(const std::vector<std::string>& argv, int terminal, bool feed) {
  const std::string path = resolve(argv.at(0));
  if (path.empty()) return ENOENT;
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  pointers.reserve(args.size() + 1);
  for (auto& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  std::array<int, 2> report{-1, -1};
  if (::pipe2(report.data(), O_CLOEXEC) != 0) return errno;
  std::array<int, 2> feedPipe{-1, -1};
  if (feed && ::pipe2(feedPipe.data(), O_CLOEXEC) != 0) {
    const int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return err;
  }
  terminal_ = terminal;
  foreground_ = !feed && ::isatty(terminal) != 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    becomeChild(path, pointers.data(), terminal, foreground_, feedPipe[0], feedPipe[1], report[1]);
  }
  const int forkError = errno;
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    for (int fd : feedPipe) {
      if (fd >= 0) ::close(fd);
    }
    return forkError;
  }
  ::setpgid(pid, pid);  // also here, so the group exists whichever runs first
  pid_ = pid;
  int execError = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == sizeof execError) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    reaped();
    for (int fd : feedPipe) {
      if (fd >= 0) ::close(fd);
    }
    return execError;
  }
  if (feed) {
    feedRead_ = feedPipe[0];
    feedWrite_ = feedPipe[1];
    ::fcntl(feedWrite_, F_SETFL, O_NONBLOCK);
  }
  pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // Should the program be killed, the guard ends the child's group.
  guard_.watch(pid_, ChildGuard::Scope::group);
  return 0;
}

void OwnTerminalChild::closeFeed() {
  if (feedWrite_ >= 0) ::close(feedWrite_);
  feedWrite_ = -1;
}

std::size_t OwnTerminalChild::unreadFeed() const {
  int unread = 0;
  if (feedRead_ < 0 || ::ioctl(feedRead_, FIONREAD, &unread) != 0) return 0;
  return static_cast<std::size_t>(unread);
}

std::string OwnTerminalChild::takeUnreadFeed() {
  std::string left(unreadFeed(), '\0');
  if (left.empty()) return left;
  const ssize_t n = ::read(feedRead_, left.data(), left.size());
  left.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return left;
}

bool OwnTerminalChild::finished() {
  if (finished_ || pid_ <= 0) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  reaped();
  return true;
}

void OwnTerminalChild::reaped() {
  finished_ = true;
  takeTerminalBack();
  guard_.dismiss();
}

void OwnTerminalChild::takeTerminalBack() {
  if (foreground_) setForeground(terminal_, ::getpgrp());
  foreground_ = false;
}

void OwnTerminalChild::hangUp() {
  if (finished()) return;
  for (int signal : {SIGHUP, SIGCONT, SIGTERM}) {
    ::killpg(pid_, signal);
    if (signal == SIGCONT) continue;
    for (int waited = 0; waited < kGraceMs && !finished(); waited += 10) ::usleep(10'000);
    if (finished()) return;
  }
  ::killpg(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  reaped();
}

}  // namespace zonedial::platform
