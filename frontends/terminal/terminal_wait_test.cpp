#include "frontends/terminal/terminal_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

namespace zonedial::platform {
namespace {

// Pipes stand in for the terminal, the two signal pipes and the watched one.
class TerminalWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& pipe : pipes_) ASSERT_EQ(::pipe(pipe.data()), 0);
  }
  void TearDown() override {
    for (auto& pipe : pipes_) {
      for (int fd : pipe) {
        if (fd >= 0) ::close(fd);
      }
    }
  }
  void put(int which) { ASSERT_EQ(::write(pipes_[which][1], "x", 1), 1); }
  void closeWriter(int which) {
    ::close(pipes_[which][1]);
    pipes_[which][1] = -1;
  }
  TerminalReady waitFor(std::optional<Clock::time_point> deadline) {
    return waitForTerminal(pipes_[0][0], {pipes_[1][0], pipes_[2][0]}, pipes_[3][0], deadline);
  }

 private:
  std::array<std::array<int, 2>, 4> pipes_{};
};

TEST_F(TerminalWaitTest, ADeadlineThatPassedReportsNothing) {
  const TerminalReady ready = waitFor(Clock::now());
  EXPECT_FALSE(ready.input || ready.hangUp || ready.signal || ready.watched);
}

TEST_F(TerminalWaitTest, EachDescriptorIsToldApart) {
  put(2);  // the second signal pipe counts as the first does
  TerminalReady ready = waitFor(std::nullopt);
  EXPECT_TRUE(ready.signal);
  EXPECT_FALSE(ready.input || ready.hangUp || ready.watched);
  put(0);
  closeWriter(3);  // a watched descriptor that hangs up is ready too
  ready = waitFor(Clock::now() + std::chrono::seconds(5));
  EXPECT_TRUE(ready.input && ready.watched);
}

TEST_F(TerminalWaitTest, ATerminalThatHangsUpIsNoInput) {
  closeWriter(0);
  const TerminalReady ready = waitFor(std::nullopt);
  EXPECT_TRUE(ready.hangUp);
  EXPECT_FALSE(ready.input);
}

}  // namespace
}  // namespace zonedial::platform
