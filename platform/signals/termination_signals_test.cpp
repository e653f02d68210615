/*
 * Raises real signals in the test process and checks what the catcher reports and what it leaves
 * behind. At most one TerminationSignals is alive at a time, since dispositions belong to the
 * whole process. raise() returns only after a handler has run, so results can be read right away.
 */
#include "platform/signals/termination_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace zonedial::platform {
namespace {

TEST(TerminationSignals, TheFirstSignalIsReportedAndStaysReported) {
  TerminationSignals signals;
  EXPECT_EQ(signals.take(), 0);
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  pollfd fd{signals.fd(), POLLIN, 0};
  // The bytes are already in the pipe by now; the limit of 1000 ms only keeps a failure from
  // hanging.
  ASSERT_EQ(::poll(&fd, 1, 1000), 1);
  EXPECT_EQ(signals.take(), SIGHUP);
  EXPECT_EQ(signals.take(), SIGHUP);
}

// Every signal that would end the process is caught and reported; had one
// been missed, raising it would end this test program.
TEST(TerminationSignals, EverySignalThatWouldEndTheProcessIsCaught) {
  // The real-time range is sampled at both ends, where a loop bound off by one would show.
  const int expected[] = {SIGHUP,  SIGINT,    SIGQUIT,      SIGUSR1,      SIGUSR2, SIGALRM,
                          SIGTERM, SIGSTKFLT, SIGXCPU,      SIGVTALRM,    SIGPROF, SIGIO,
                          SIGPWR,  SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX - 1, SIGRTMAX};
  const auto caught = terminatingSignals();
  for (int signal : expected) {
    SCOPED_TRACE(std::to_string(signal));
    EXPECT_NE(std::find(caught.begin(), caught.end(), signal), caught.end());
    // Made afresh for each signal: the first one stays recorded, so a shared object would go on
    // reporting SIGHUP.
    TerminationSignals signals;
    ::raise(signal);
    pollfd fd{signals.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 1000), 1);
    EXPECT_EQ(signals.take(), signal);
  }
}

TEST(TerminationSignals, FaultsAndStopsAreLeftToOthers) {
  // Only the list is looked at, since raising SIGKILL, for one, would end the test program.
  const auto caught = terminatingSignals();
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGKILL, SIGSTOP,
                     SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD, SIGPIPE, SIGXFSZ}) {
    EXPECT_EQ(std::find(caught.begin(), caught.end(), signal), caught.end()) << signal;
  }
}

// A write to a pipe nobody reads, or past the file size limit, fails with
// its error instead of ending the process; afterwards the signals are as
// they were.
TEST(TerminationSignals, BrokenPipeAndFileTooLargeAreIgnoredWhileItLives) {
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(std::to_string(signal));
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    {
      TerminationSignals signals;
      ::raise(signal);
      EXPECT_EQ(signals.take(), 0);
      struct sigaction now {};
      ::sigaction(signal, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_IGN);
    }
    // Read after the inner scope has closed, so the destructor has already run.
    struct sigaction after {};
    ::sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
  TerminationSignals signals;
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  // Cleared so that EPIPE can only come from the write below.
  errno = 0;
  EXPECT_EQ(::write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(ends[1]);
}

TEST(TerminationSignals, AnIgnoredSignalStaysIgnoredAndHandlersAreGivenBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGINT, &ignore, &before);
  {
    TerminationSignals signals;
    ::raise(SIGINT);
    EXPECT_EQ(signals.take(), 0);
  }
  // One call puts SIGINT back as the test found it and hands out what the destructor left.
  struct sigaction after {};
  ::sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace zonedial::platform
