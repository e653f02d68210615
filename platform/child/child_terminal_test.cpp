#include "platform/child/child_terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/child/session_processes.h"
#include "platform/testing/scratch_directory.h"

namespace zonedial::platform {
namespace {

using namespace std::chrono_literals;

// Gives the rows as lines without their trailing blanks, characters still in the screen's own
// codes (0x82 stays one byte). On a blank row find_last_not_of returns npos, which plus 1 wraps to
// 0, so the whole row is erased and only its newline is left.
std::string screenText(const VideoMemory& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    for (int column = 1; column <= kColumns; ++column) {
      line += static_cast<char>(screen.cell(row, column).character);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// Pumps until the child ends or the time is up; false when it did not end.
bool pumpToEnd(ChildTerminal& child, VideoMemory& screen,
               std::chrono::milliseconds limit = 5000ms) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!child.finished()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (child.masterFd() >= 0) {
      pollfd watch{child.masterFd(), POLLIN, 0};
      // The 20 ms limit brings pump round even when no output comes, since the child's end need
      // not show on the descriptor.
      poll(&watch, 1, 20);
    }
    child.pump(screen);
  }
  return true;
}

std::vector<std::string> sh(const std::string& script) {
  return {"/bin/sh", "-c", script};
}

// The wait descriptor wakes at the child's end though a process it left
// behind holds the terminal open, and stays quiet while nothing happens.
TEST(ChildTerminalTest, TheWaitDescriptorTellsTheEndOfAQuietChild) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("sleep 5 & exec sleep 0.4"), screen, {}), 0);
  ASSERT_TRUE(child.endIsWatched()) << "no pidfd on this kernel";
  pollfd watch{child.waitFd(), POLLIN, 0};
  EXPECT_EQ(poll(&watch, 1, 100), 0) << "readable while the child only sleeps";
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(poll(&watch, 1, 3000), 1) << "not readable at the child's end";
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
  child.pump(screen);
  EXPECT_TRUE(child.finished());
  EXPECT_EQ(child.waitFd(), -1);
}

TEST(ChildTerminalTest, OutputLandsFromOurCursorAndTheChildIsReaped) {
  VideoMemory screen;
  screen.cursorRow = 2;
  screen.cursorColumn = 1;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("printf 'hello\\nworld'; exit 3"), screen, {}), 0);
  ASSERT_TRUE(pumpToEnd(child, screen));
  // Row 1 stays blank because the cursor began on row 2: 1 + 6 + 6 characters for rows 1 to 3 and
  // the newline of empty row 4 make 14.
  EXPECT_EQ(screenText(screen).substr(0, 14), "\nhello\nworld\n\n");
  EXPECT_EQ(screen.cursorRow, 3);
  EXPECT_EQ(screen.cursorColumn, 6);
  EXPECT_TRUE(WIFEXITED(child.exitStatus()));
  EXPECT_EQ(WEXITSTATUS(child.exitStatus()), 3);
  EXPECT_EQ(child.masterFd(), -1);
}

TEST(ChildTerminalTest, TheChildSeesAnEightyByTwentyFiveTerminal) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("stty size; echo $TERM"), screen, {}), 0);
  ASSERT_TRUE(pumpToEnd(child, screen));
  // stty prints rows before columns.
  EXPECT_EQ(screenText(screen).substr(0, 12), "25 80\nxterm\n");
}

// Rows count from 1, and `row` must exist in the text: once no newline is left, find gives npos,
// and npos + 1 would start again at row 1.
std::string rowOf(const std::string& text, int row) {
  std::size_t start = 0;
  for (int skipped = 1; skipped < row; ++skipped) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Pumps until `row` reads `expected`; false when the time is up first.
bool pumpUntilRowReads(ChildTerminal& child, VideoMemory& screen, int row,
                       const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The row is looked at before finished(), so a child that printed it and ended at once still
  // counts as a success.
  while (rowOf(screenText(screen), row) != expected) {
    if (child.finished() || std::chrono::steady_clock::now() > deadline) return false;
    pollfd watch{child.masterFd(), POLLIN, 0};
    poll(&watch, 1, 20);
    child.pump(screen);
  }
  return true;
}

// Checks every row but the last, which is left to a prompt: with `first` 25, row 1 must read 25
// and row 24 must read 48.
void expectRowsCount(const VideoMemory& screen, int first) {
  const std::string text = screenText(screen);
  for (int row = 1; row <= kRows - 1; ++row) {
    EXPECT_EQ(rowOf(text, row), std::to_string(first + row - 1)) << "row " << row;
  }
}

TEST(ChildTerminalTest, APagerPagesTwentyFourLinesWithItsPromptOnRowTwentyFive) {
  if (std::system("command -v less >/dev/null") != 0) GTEST_SKIP() << "less is not installed";
  VideoMemory screen;
  ChildTerminal child;
  // The emptied variables keep the user's own less options and filters from changing the prompt or
  // the text, and the dash keeps less from writing a history file. less takes its text from the
  // pipe but its keys from the terminal.
  ASSERT_EQ(child.start(sh("seq 100 | LESS= LESSOPEN= LESSCLOSE= LESSHISTFILE=- less"), screen, {}), 0);
  ASSERT_TRUE(pumpUntilRowReads(child, screen, kRows, ":")) << screenText(screen);
  expectRowsCount(screen, 1);
  child.sendKey(Key::character(' '));
  // Row 1 is awaited first because the old page's prompt may still stand on the last row; the
  // prompt after it then tells that the new page is complete.
  ASSERT_TRUE(pumpUntilRowReads(child, screen, 1, "25")) << screenText(screen);
  ASSERT_TRUE(pumpUntilRowReads(child, screen, kRows, ":")) << screenText(screen);
  expectRowsCount(screen, 25);
  child.sendKey(Key::character('q'));
  EXPECT_TRUE(pumpToEnd(child, screen));
}

TEST(ChildTerminalTest, ALongListingLeavesItsLastLinesAndThePromptOnTheLastRow) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("seq 2000; printf '$ '"), screen, {}), 0);
  ASSERT_TRUE(pumpToEnd(child, screen));
  // The prompt takes row 25, so the 24 rows above hold 1977 to 2000.
  expectRowsCount(screen, 1977);
  EXPECT_EQ(rowOf(screenText(screen), kRows), "$");
  EXPECT_EQ(screen.cursorRow, kRows);
  // screenText cut the blank after the dollar sign; column 3 shows that it was written all the
  // same.
  EXPECT_EQ(screen.cursorColumn, 3);
}

TEST(ChildTerminalTest, KeysReachTheChildAsATerminalSendsThem) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("read line; echo \"got:$line\""), screen, {}), 0);
  // The terminal's own line editing must take the x away on Backspace, and 0x82 must go out as
  // UTF-8 and come back as the same screen code. The "got:" prefix tells the script's answer from
  // the echo of the keys.
  for (uint8_t c : std::string("abx")) child.sendKey(Key::character(c));
  child.sendKey(Key::character(ascii::kBackspace));
  child.sendKey(Key::character(0x82));  // e acute
  child.sendKey(Key::character(ascii::kEnter));
  ASSERT_TRUE(pumpToEnd(child, screen));
  EXPECT_NE(screenText(screen).find("got:ab\x82"), std::string::npos) << screenText(screen);
}

TEST(ChildTerminalTest, StartFailuresGiveTheirErrno) {
  const testing::ScratchDirectory scratch("zd_child");
  const std::string notExecutable = (scratch.path() / "not_executable").string();
  // The temporary stream closes at the end of this statement, so the file exists before chmod
  // takes every execute bit from it.
  std::ofstream(notExecutable) << "#!/bin/sh\n";
  chmod(notExecutable.c_str(), 0644);
  struct Case {
    std::vector<std::string> argv;
    int error;
  };
  const Case cases[] = {
      {{"/nonexistent/interpreter"}, ENOENT},
      {{"zd-no-such-program-on-path"}, ENOENT},
      {{notExecutable}, EACCES},
      {{}, ENOENT},
  };
  for (const Case& c : cases) {
    ChildTerminal child;
    VideoMemory screen;
    EXPECT_EQ(child.start(c.argv, screen, {}), c.error) << (c.argv.empty() ? "" : c.argv[0]);
    // A child that never started has nothing to report, so pump must give false.
    EXPECT_FALSE(child.pump(screen));
  }
  std::filesystem::remove(notExecutable);
}

TEST(ChildTerminalTest, AFailedForkGivesItsErrno) {
  for (int error : {ENOMEM, EAGAIN}) {
    // Stands in for forkpty: it fails as the system would, with errno set and -1 returned, so no
    // process is made.
    ChildTerminal child([error](int*, const struct winsize*) {
      errno = error;
      return pid_t{-1};
    });
    EXPECT_EQ(child.start(sh("true"), VideoMemory{}, {}), error);
    EXPECT_FALSE(child.started());
  }
}

TEST(ChildTerminalTest, EndsWhenTheChildEndsThoughItsOwnChildHoldsTheLine) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("sleep 30 & echo started"), screen, {}), 0);
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_TRUE(pumpToEnd(child, screen, 3000ms));
  // The background sleep keeps the terminal open for 30 seconds, so an end this early can only
  // come from noticing the child itself.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
  EXPECT_NE(screenText(screen).find("started"), std::string::npos);
}

TEST(ChildTerminalTest, EndsWhenTheSystemReapedTheChildItself) {
  // With SIGCHLD ignored the kernel discards ended children and waitpid finds none, so there is no
  // status to check, only that finished() still comes true. The setting holds for the whole
  // process and is put back below for later tests.
  const auto previous = signal(SIGCHLD, SIG_IGN);
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("echo reaped"), screen, {}), 0);
  const bool ended = pumpToEnd(child, screen, 3000ms);
  signal(SIGCHLD, previous);
  EXPECT_TRUE(ended);
}

TEST(ChildTerminalTest, HangingUpEndsAnInteractiveChild) {
  VideoMemory screen;
  ChildTerminal child;
  ASSERT_EQ(child.start({"/bin/sh"}, screen, {}), 0);
  child.hangUp();
  EXPECT_TRUE(pumpToEnd(child, screen, 3000ms));
}

TEST(ChildTerminalTest, ARunningChildIsEndedWithTheObject) {
  pid_t pid = 0;
  {
    ChildTerminal child;
    VideoMemory screen;
    // An ignored signal stays ignored across exec, so sleep outlasts the SIGHUP, and exec keeps
    // the process id that was printed.
    ASSERT_EQ(child.start(sh("trap '' HUP; echo $$; exec sleep 60"), screen, {}), 0);
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // A text that begins with a newline means row 1 is still blank, so the id has not landed yet.
    while (screenText(screen).find('\n') == 0 && std::chrono::steady_clock::now() < deadline) {
      child.pump(screen);
    }
    pid = std::atoi(screenText(screen).c_str());
  }
  ASSERT_GT(pid, 0);
  // Signal 0 only asks whether the process exists, and a zombie still does.
  EXPECT_NE(kill(pid, 0), 0);  // gone, and reaped: no such process
}

// Whatever of the child's session ignores, and wherever in it a process
// sits, nothing of it is left once the object is gone, within the graces of
// the hang-up and SIGTERM.
TEST(ChildTerminalTest, NothingOfTheChildsSessionOutlivesTheObject) {
  struct Case {
    const char* script;  // prints its session's id once all is in place
    bool endsItself;     // the child has ended before the object goes
  };
  // The scripts go from one that SIGHUP ends, through those that need SIGTERM, to those that only
  // SIGKILL ends.
  const Case cases[] = {
      {"echo $$; exec sleep 60", false},
      {"trap '' HUP; echo $$; exec sleep 60", false},
      {"trap '' HUP TERM; echo $$; exec sleep 60", false},
      // A job in a process group of its own, as a shell with job control runs a command.
      {"set -m; (trap '' HUP TERM; exec sleep 60) & echo $$; wait", false},
      // The child has gone and left a job behind.
      {"(trap '' HUP; exec sleep 60) & sleep 0.2; echo $$; exit 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    pid_t session = 0;
    std::chrono::steady_clock::time_point ending;
    {
      ChildTerminal child;
      VideoMemory screen;
      ASSERT_EQ(child.start(sh(c.script), screen, {}), 0);
      const auto deadline = std::chrono::steady_clock::now() + 3s;
      while (screenText(screen).find('\n') == 0 && std::chrono::steady_clock::now() < deadline) {
        child.pump(screen);
      }
      // The child leads its session, so its process id is the session's id too.
      session = std::atoi(screenText(screen).c_str());
      ASSERT_GT(session, 0);
      if (c.endsItself) {
        ASSERT_TRUE(pumpToEnd(child, screen));
      }
      // Without something alive here, the emptiness checked after the block would prove nothing.
      ASSERT_FALSE(liveGroupsOfSession(session).empty());
      ending = std::chrono::steady_clock::now();
    }
    // The object went at the brace above. The worst case waits out two graces, after SIGHUP and
    // SIGTERM, so the bound is 2 x 1000 + 500 = 2500 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - ending, 2 * kEndGrace + 500ms);
    EXPECT_TRUE(liveGroupsOfSession(session).empty());
  }
}

TEST(ChildTerminalTest, AFloodOfAnyBytesNeitherHangsNorBreaksTheScreen) {
  VideoMemory screen;
  screen.mode = 0;
  ChildTerminal child;
  ASSERT_EQ(child.start(sh("head -c 3000000 /dev/urandom"), screen, {}), 0);
  // pump takes a bounded amount each time, so three million bytes need many rounds and a longer
  // limit.
  ASSERT_TRUE(pumpToEnd(child, screen, 20000ms));
  // Random bytes can form escape sequences with wild numbers; colours and cursor row must stay in
  // range whatever they ask for.
  for (const Cell& cell : screen.cells) {
    EXPECT_LT(cell.foreground, 32);
    EXPECT_LT(cell.background, 16);
  }
  EXPECT_GE(screen.cursorRow, 1);
  EXPECT_LE(screen.cursorRow, kRows);
}

}  // namespace
}  // namespace zonedial::platform
