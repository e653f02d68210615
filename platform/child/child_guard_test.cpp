#include "platform/child/child_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/child/session_processes.h"

namespace zonedial::platform {
namespace {

using namespace std::chrono_literals;

// A child as stubborn as `trap '' HUP TERM; sleep`, leading a session of its
// own as a child on its own terminal does.
pid_t startStubbornSession() {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    setsid();
    for (;;) pause();
  }
  // Its session is there, and it is stubborn, before anyone may look for it.
  while (pid > 0 && getsid(pid) != pid) std::this_thread::sleep_for(1ms);
  return pid;
}

bool gone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

bool sessionGoneWithin(pid_t session, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!liveGroupsOfSession(session).empty()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Dismissed, the guard goes at once, reaped, and leaves the child alone.
TEST(ChildGuardTest, DismissedItExitsAndIsReaped) {
  const pid_t child = startStubbornSession();
  ASSERT_GT(child, 0);
  ChildGuard guard;
  ASSERT_EQ(guard.watch(child, ChildGuard::Scope::session), 0);
  const pid_t guardPid = guard.pid();
  ASSERT_GT(guardPid, 0);
  const auto started = std::chrono::steady_clock::now();
  guard.dismiss();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
  EXPECT_TRUE(gone(guardPid)) << "the guard was not reaped";
  EXPECT_EQ(guard.pid(), -1);
  EXPECT_FALSE(gone(child));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// The program killed: its end of the pipe closes, and the guard hangs up,
// terminates and kills the session a second apart, within about two seconds.
TEST(ChildGuardTest, TheProgramKilledTheSessionEnds) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // Timed from before the fork: a busy machine may run this process late
  // after the kill, never early, so the span seen is never shorter than the
  // guard's.
  const auto started = std::chrono::steady_clock::now();
  const pid_t program = fork();
  if (program == 0) {
    const pid_t child = startStubbornSession();
    ChildGuard guard;
    if (guard.watch(child, ChildGuard::Scope::session) != 0) _exit(1);
    [[maybe_unused]] const auto sent = write(report[1], &child, sizeof child);
    kill(getpid(), SIGKILL);
  }
  close(report[1]);
  pid_t child = -1;
  ASSERT_EQ(read(report[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  close(report[0]);
  int status = 0;
  waitpid(program, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(gone(child)) << "the hang-up alone should not end it";
  EXPECT_TRUE(sessionGoneWithin(child, 3500ms));
  EXPECT_GT(std::chrono::steady_clock::now() - started, 1500ms) << "not a second between signals";
  if (!gone(child)) kill(child, SIGKILL);
}

}  // namespace
}  // namespace zonedial::platform
