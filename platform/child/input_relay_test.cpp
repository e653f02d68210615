#include "platform/child/input_relay.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace zonedial::platform {
namespace {

std::string readToEnd(int fd) {
  std::string all;
  char buffer[256];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

TEST(InputRelayTest, TheKeysTakenComeFirstThenTheRestOfTheInput) {
  struct Case {
    std::string taken;
    std::string rest;
  };
  const Case cases[] = {
      {"0\r", "more\nand more\n"},
      {"", "only the rest\n"},
      {"only taken\r", ""},
      {std::string(100000, 'k'), std::string(100000, 'r')},  // more than a pipe holds
  };
  for (const Case& c : cases) {
    int source[2];
    ASSERT_EQ(pipe(source), 0);
    const int relayed = relayInput(c.taken, source[0]);
    ASSERT_GE(relayed, 0);
    close(source[0]);
    std::string rest = c.rest;
    // The writer goes on while the relay is read, as a person or script types on.
    const pid_t writer = fork();
    if (writer == 0) {
      close(relayed);
      const auto written = write(source[1], rest.data(), rest.size());
      _exit(written == static_cast<ssize_t>(rest.size()) ? 0 : 1);
    }
    close(source[1]);
    EXPECT_EQ(readToEnd(relayed), c.taken + c.rest);
    close(relayed);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(status, 0);
  }
}

// The source's writer stays and writes nothing: the feeder must still go as
// soon as its reader has, whether it had read the keys taken or not. That the
// feeder is gone shows on the source, which then has no reader left.
TEST(InputRelayTest, TheFeederEndsWhenItsReaderIsGone) {
  for (const bool readFirst : {false, true}) {
    SCOPED_TRACE(readFirst ? "keys read" : "keys not read");
    int source[2];
    ASSERT_EQ(pipe(source), 0);
    const int relayed = relayInput("0\r", source[0]);
    ASSERT_GE(relayed, 0);
    close(source[0]);
    if (readFirst) {
      char taken[2];
      ASSERT_EQ(read(relayed, taken, sizeof taken), 2);
    }
    close(relayed);
    pollfd writer{source[1], 0, 0};
    ASSERT_EQ(poll(&writer, 1, 1000), 1);
    EXPECT_NE(writer.revents & POLLERR, 0);
    close(source[1]);
  }
}

}  // namespace
}  // namespace zonedial::platform
