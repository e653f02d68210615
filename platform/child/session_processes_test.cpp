#include "platform/child/session_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace zonedial::platform {
namespace {

TEST(ProcessStatTest, FieldsAfterAnyCommandName) {
  struct Case {
    std::string line;
    std::optional<ProcessStat> expected;
  };
  const Case cases[] = {
      {"4242 (sleep) S 1 4242 4200 34816 4242 4194560 1 0", ProcessStat{4242, 'S', 4242, 4200}},
      {"7 (a) b) Z 1 8 9 0", ProcessStat{7, 'Z', 8, 9}},       // a parenthesis in the name
      {"7 (two words) R 1 8 9 0", ProcessStat{7, 'R', 8, 9}},  // a blank in the name
      {"7 () T 1 8 9 0", ProcessStat{7, 'T', 8, 9}},           // an empty name
      {"7 (x) S 1 8 9", ProcessStat{7, 'S', 8, 9}},            // nothing after the session
      {"", std::nullopt},
      {"x (sh) S 1 8 9 0", std::nullopt},
      {"7 sh S 1 8 9 0", std::nullopt},
      {"7 (sh) S 1 8", std::nullopt},  // cut off before the session
      {"7 (sh)", std::nullopt},
      {"7 (sh) S x 8 9 0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto got = parseProcessStat(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->pid, c.expected->pid);
    EXPECT_EQ(got->state, c.expected->state);
    EXPECT_EQ(got->group, c.expected->group);
    EXPECT_EQ(got->session, c.expected->session);
  }
}

// A session of our making: a leader and a job in a group of its own; an
// ended but unreaped leader no longer counts, the job still does.
TEST(SessionProcessesTest, EveryLiveGroupOfTheSessionAndNoZombie) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t leader = fork();
  if (leader == 0) {
    setsid();
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      close(ready[1]);
      pause();
      _exit(0);
    }
    setpgid(job, job);
    const auto written = write(ready[1], &job, sizeof job);
    _exit(written == sizeof job ? 0 : 1);  // the leader ends at once and stays a zombie
  }
  close(ready[1]);
  pid_t job = 0;
  ASSERT_EQ(read(ready[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
  close(ready[0]);
  auto groups = liveGroupsOfSession(leader);
  for (int i = 0; i < 200 && std::count(groups.begin(), groups.end(), leader) > 0; ++i) {
    usleep(5000);
    groups = liveGroupsOfSession(leader);
  }
  EXPECT_EQ(groups, std::vector<pid_t>{job});
  kill(job, SIGKILL);
  waitpid(leader, nullptr, 0);
  for (int i = 0; i < 200 && !liveGroupsOfSession(leader).empty(); ++i) usleep(5000);
  EXPECT_TRUE(liveGroupsOfSession(leader).empty());
  EXPECT_TRUE(liveGroupsOfSession(getsid(0)).size() >= 1);
}

}  // namespace
}  // namespace zonedial::platform
