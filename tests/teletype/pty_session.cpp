/*
 * Forks a program onto a pseudo-terminal and drives it from the parent through the master
 * descriptor. Output is collected only while waitFor or finish runs: both call readSome, which
 * extends the raw and the CR-free transcripts together. waitFor moves a mark forward through the
 * CR-free one. finish reaps the child and records that, so the destructor knows whether a process
 * is left to kill.
 */
#include "tests/teletype/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace zonedial::e2e {

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait for ever".
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
}  // namespace

PtySession::PtySession(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir,
                       const std::map<std::string, std::string>& environment) {
  std::vector<std::string> argvText = {program.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<std::string> envText;
  envText.reserve(environment.size());
  for (const auto& [name, value] : environment)
    envText.emplace_back(name).append(1, '=').append(value);
  // These point into the strings above, so both vectors must be complete first: growing one later
  // could move its strings.
  std::vector<char*> argv, envp;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // _exit keeps the forked copy from running the parent's exit handlers or flushing its buffers;
    // finish reports 126 or 127 as the exit status.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

PtySession::~PtySession() {
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ::close(master_);
}

bool PtySession::readSome(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0) return false;
  std::array<char, 4096> buffer{};
  const ssize_t n = ::read(master_, buffer.data(), buffer.size());
  if (n <= 0) return false;  // EIO: the program and everything it started have closed the line
  output_.append(buffer.data(), static_cast<std::size_t>(n));
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[static_cast<std::size_t>(i)] != '\r') shown_ += buffer[static_cast<std::size_t>(i)];
  }
  return true;
}

bool PtySession::waitFor(std::string_view text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Searching from the mark makes a repeated prompt count once: a 2-character match at 40 sets
    // the mark to 42. Text split across two reads is still found.
    const auto at = shown_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (msLeft(deadline) == 0) return false;
    readSome(std::min(msLeft(deadline), 50));
  }
}

void PtySession::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

int PtySession::finish(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    // Drain before checking for exit, since a child blocked on a full terminal buffer would never
    // end.
    while (readSome(20)) {
    }
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (msLeft(deadline) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      reaped_ = true;
      return -1;
    }
  }
  reaped_ = true;
  // Picks up what was written between the last drain and the exit.
  while (readSome(20)) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zonedial::e2e
