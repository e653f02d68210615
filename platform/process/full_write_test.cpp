#include "platform/process/full_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace zonedial::platform {
namespace {

// More than a pipe holds, through a non-blocking end: every byte arrives.
TEST(WriteFully, WaitsForRoomOnANonBlockingPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string text(1 << 20, 'x');
  std::string read;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) read.append(buffer, n);
  });
  EXPECT_EQ(writeFully(ends[1], text), 0);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(read.size(), text.size());
}

TEST(WriteFully, EpipeWhenTheReaderHasGone) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(writeFully(ends[1], "lost"), EPIPE);
  std::signal(SIGPIPE, previous);
  ::close(ends[1]);
}

// The first refusal is what the output reports, however much is written after it.
TEST(ProgramOutput, KeepsTheFirstError) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  ProgramOutput output(full);
  output.write("");
  EXPECT_EQ(output.error(), 0);
  output.write("first");
  output.write("second");
  EXPECT_EQ(output.error(), ENOSPC);
  ::close(full);
}

// While nothing is written: a pipe tells when its reader goes; a device never wakes the poll.
TEST(ProgramOutput, WatchesOnlyAPipeForItsReader) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ProgramOutput pipeOutput(ends[1]);
  pollfd watched = pipeOutput.readerWatch();
  EXPECT_EQ(::poll(&watched, 1, 0), 0);
  ::close(ends[0]);
  ASSERT_EQ(::poll(&watched, 1, 0), 1);
  pipeOutput.noticed(watched);
  EXPECT_EQ(pipeOutput.error(), EPIPE);
  EXPECT_EQ(pipeOutput.readerWatch().fd, -1);
  ::close(ends[1]);

  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  EXPECT_EQ(ProgramOutput(null).readerWatch().fd, -1);
  ::close(null);
}

}  // namespace
}  // namespace zonedial::platform
