// An answer that cannot be written is trouble (status 2, as grep gives it),
// said on standard error; never silence, and never "not local" (status 1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when a signal ended it
  std::string err;
};

enum class Output { fullDisk, closedPipe };

// The built zonedial with `arguments`, its standard output /dev/full or a
// pipe nobody reads, SIGPIPE at its default as a shell leaves it.
Outcome runInto(Output output, const std::vector<std::string>& arguments) {
  WorkDir dir;
  const std::string errPath = (dir.path() / "err").string();
  const std::string program = builtProgram().string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  if (output == Output::fullDisk) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else {
    EXPECT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);  // no reader: every write gives EPIPE
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const std::string audio = "ZONEDIAL_AUDIO=off";
  char* environment[] = {const_cast<char*>(audio.c_str()), nullptr};
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  EXPECT_EQ(spawned, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("err").value_or("")};
}

std::vector<std::string> everyPrefix() {
  std::vector<std::string> arguments = {"--check", "--home", "SA"};
  for (int n = 100; n <= 999; ++n) arguments.push_back(std::to_string(n));
  return arguments;
}

TEST(OneShotWriteErrors, ReportedWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    Output output;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"--check", "241", "--home", "SA"}, Output::fullDisk, "No space left on device"},
      {everyPrefix(), Output::fullDisk, "No space left on device"},  // once 1: "not local"
      {{"--list", "--home", "SA"}, Output::fullDisk, "No space left on device"},
      {{"--list", "--home", "SA", "--json"}, Output::fullDisk, "No space left on device"},
      {{"--check", "241", "--home", "SA"}, Output::closedPipe, "Broken pipe"},
      {everyPrefix(), Output::closedPipe, "Broken pipe"},
      {{"--list", "--home", "SA"}, Output::closedPipe, "Broken pipe"},
  };
  for (const Case& c : cases) {
    const Outcome result = runInto(c.output, c.arguments);
    const std::string shown = c.arguments[0] + " " + c.reason;
    EXPECT_EQ(result.status, 2) << shown;
    EXPECT_EQ(result.err, "zonedial: write error: " + c.reason + "\n") << shown;
  }
}

// --help and --version keep their status 1 for it, and a closed pipe is said too.
TEST(OneShotWriteErrors, HelpIntoAClosedPipe) {
  for (const char* option : {"--help", "--version"}) {
    const Outcome result = runInto(Output::closedPipe, {option});
    EXPECT_EQ(result.status, 1) << option;
    EXPECT_EQ(result.err, "zonedial: write error: Broken pipe\n") << option;
  }
}

}  // namespace
}  // namespace zonedial::e2e
