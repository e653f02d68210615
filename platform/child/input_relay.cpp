#include "platform/child/input_relay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "platform/process/full_write.h"

namespace zonedial::platform {

namespace {

bool writeAll(int fd, std::string_view bytes) {
  return writeFully(fd, bytes) == 0;
}

// Waits until the source has something or the sink's reader is gone; true
// for the source. A pipe whose reader has closed it reports an error on the
// write end, so the feeder need not wait for the writer of the source.
bool sourceReady(int source, int sink) {
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{source, POLLIN, 0}, pollfd{sink, 0, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return true;  // a read will tell what is wrong
    }
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
  }
}

// The feeder: ends when the source ends or nobody reads any more.
[[noreturn]] void feed(const std::string& first, int source, int sink) {
  signal(SIGPIPE, SIG_IGN);
  if (writeAll(sink, first)) {
    char buffer[4096];
    while (sourceReady(source, sink)) {
      const ssize_t n = read(source, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || !writeAll(sink, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
    }
  }
  _exit(0);
}

// Only the two descriptors stay open in the feeder: a copy of anything else
// (the write end of the source, above all) could keep its reader waiting.
void keepOnly(int first, int second) {
  const int low = first < second ? first : second;
  const int high = first < second ? second : first;
  if (low > 0) close_range(0, static_cast<unsigned>(low - 1), 0);
  if (high > low + 1)
    close_range(static_cast<unsigned>(low + 1), static_cast<unsigned>(high - 1), 0);
  close_range(static_cast<unsigned>(high + 1), ~0U, 0);
}

}  // namespace

int relayInput(const std::string& first, int source) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  // Twice forked, so the feeder belongs to no one who would have to reap it.
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    errno = error;
    return -1;
  }
  if (pid == 0) {
    if (fork() != 0) _exit(0);
    keepOnly(source, ends[1]);
    feed(first, source, ends[1]);
  }
  close(ends[1]);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return ends[0];
}

bool handInputOn(const std::string& typedAhead) {
  if (typedAhead.empty()) return true;
  const int feed = relayInput(typedAhead, STDIN_FILENO);
  if (feed < 0) return false;
  const bool moved = dup2(feed, STDIN_FILENO) == STDIN_FILENO;
  close(feed);
  return moved;
}

}  // namespace zonedial::platform
