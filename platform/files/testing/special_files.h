// For tests that files which are no regular files are refused without
// waiting: makes each kind of them, and runs a call that must not wait in a
// child process, so that a call which does wait fails the test instead of
// hanging it.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>

namespace zonedial::platform::testing {

// A FIFO that no one has open (open(2) alone would wait for a writer), a
// bound local socket, a directory, and a link to a device that never ends.
inline constexpr std::string_view kSpecialKinds[] = {"fifo", "socket", "directory", "device"};

// Makes a file of that kind at `path`; false when it could not.
inline bool makeSpecialFile(const std::filesystem::path& path, std::string_view kind) {
  std::error_code failed;
  if (kind == "fifo") return ::mkfifo(path.c_str(), 0644) == 0;
  if (kind == "directory") return std::filesystem::create_directory(path, failed);
  if (kind == "device") {
    std::filesystem::create_symlink("/dev/zero", path, failed);
    return !failed;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket's name stays
  return bound;
}

// The exit status `call` returns, made in a child process; -1 when the
// child had to be ended because it took more than five seconds.
inline int exitStatusWithinSeconds(const std::function<int()>& call) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    ::_exit(call());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zonedial::platform::testing
