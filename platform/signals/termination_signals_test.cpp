#include "platform/signals/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace zonedial::platform {
namespace {

TEST(TerminationSignals, TheFirstSignalIsReportedAndStaysReported) {
  TerminationSignals signals;
  EXPECT_EQ(signals.take(), 0);
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  pollfd fd{signals.fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&fd, 1, 1000), 1);
  EXPECT_EQ(signals.take(), SIGHUP);
  EXPECT_EQ(signals.take(), SIGHUP);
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
  struct sigaction after {};
  ::sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace zonedial::platform
