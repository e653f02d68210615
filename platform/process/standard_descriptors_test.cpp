#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace zonedial::platform {
namespace {

bool isDevNull(int fd) {
  struct stat opened {};
  struct stat null {};
  return ::fstat(fd, &opened) == 0 && ::stat("/dev/null", &null) == 0 &&
         opened.st_rdev == null.st_rdev && S_ISCHR(opened.st_mode);
}

// In a child, so that the test program's own descriptors stay as they are.
// Exit 0: the closed ones became /dev/null in the right direction, the open
// ones were left alone, and the next descriptor opened is above them.
int runWithClosed(const std::vector<int>& closed) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) _exit(10);
    // Standard input is made a pipe here so that "left alone" can be told.
    ::dup2(pipeEnds[0], STDIN_FILENO);
    for (int fd : closed) ::close(fd);
    if (!openClosedStandardDescriptors()) _exit(11);
    for (int fd = 0; fd <= 2; ++fd) {
      bool wasClosed = false;
      for (int c : closed) wasClosed = wasClosed || c == fd;
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0) _exit(20 + fd);
      if (wasClosed && !isDevNull(fd)) _exit(30 + fd);
      if (wasClosed && (flags & O_ACCMODE) != (fd == 0 ? O_RDONLY : O_WRONLY)) _exit(40 + fd);
      if (!wasClosed && fd == 0 && isDevNull(fd)) _exit(50);
    }
    const int next = ::open("/dev/null", O_RDONLY);
    _exit(next > 2 ? 0 : 60);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardDescriptors, EachClosedOneBecomesTheNullDevice) {
  const std::vector<std::vector<int>> cases = {{},     {0},    {1},    {2},
                                               {0, 1}, {1, 2}, {0, 2}, {0, 1, 2}};
  for (const auto& closed : cases) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    EXPECT_EQ(runWithClosed(closed), 0);
  }
}

}  // namespace
}  // namespace zonedial::platform
