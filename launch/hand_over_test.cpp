/*
 * Checks which loader message each errno gets, one row at a time.
 */
#include "launch/hand_over.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace zonedial {
namespace {

TEST(ExecFailureReport, ErrnoToLoaderMessage) {
  struct Case {
    int err;
    const char* expected;
  };
  // ENOENT has no case of its own in execFailureReport, so it stands for the default branch.
  const std::vector<Case> cases = {
      {ENOMEM, "\nrun-time error R6005\n- not enough memory on exec\n"},
      {E2BIG, "\nrun-time error R6005\n- not enough memory on exec\n"},
      {ENOEXEC, "\nrun-time error R6006\n- bad format on exec\n"},
      {EACCES, "\nrun-time error R6006\n- bad format on exec\n"},
      {ENOENT, "\nrun-time error R6007\n- bad environment on exec\n"},
  };
  // A failure prints the errno, since two rows can share one text.
  for (const Case& c : cases) EXPECT_EQ(execFailureReport(c.err), c.expected) << c.err;
}

}  // namespace
}  // namespace zonedial
