/*
 * Checks KeyFeed's timing rules on plain key queues, then lets runChild drive real /bin/sh
 * children on a pseudo-terminal. Keys start as text, go through the feed or the child, and what is
 * left in the queue is turned back into text and compared. The front-ends below stand in for
 * display and keyboard: they record cues, screens and waits, and decide how a wait ends. Since the
 * children are real processes, several results rest on kChildQuiet and kChildStart measured
 * against actual sleeps.
 */
#include "platform/child/child_session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <deque>
#include <thread>

namespace zonedial::platform {
namespace {

using namespace std::chrono_literals;

KeyQueue keysOf(std::string_view text) {
  KeyQueue keys;
  for (char c : text) keys.push_back(Key::character(c == '\n' ? ascii::kEnter : c));
  return keys;
}

// Undoes keysOf. Each key yields exactly one character, so a key left over by mistake always shows
// in a comparison.
std::string textOf(const std::vector<Key>& keys) {
  std::string text;
  for (Key key : keys) text += key.code == ascii::kEnter ? '\n' : static_cast<char>(key.code);
  return text;
}

TEST(KeyFeedTest, HeadlessGivesALineAtATimeOnceTheChildIsQuiet) {
  struct Case {
    std::string held;
    Clock::duration quiet;
    bool inputEnded;
    std::string released;
    std::string left;
  };
  // The first two rows sit on either side of kChildQuiet: 50ms releases a line, 49ms nothing.
  // "abc" has no Enter, so it waits until input has ended. "\n\n" shows that even then one call
  // gives one line, and that an empty line counts as a line.
  const Case cases[] = {
      {"ab\ncd\n", 50ms, false, "ab\n", "cd\n"}, {"ab\ncd\n", 49ms, false, "", "ab\ncd\n"},
      {"abc", 80ms, false, "", "abc"},           {"abc", 80ms, true, "abc", ""},
      {"\n\n", 50ms, true, "\n", "\n"},          {"", 80ms, true, "", ""},
  };
  for (const Case& c : cases) {
    KeyFeed feed(true);
    KeyQueue arrived = keysOf(c.held);
    feed.hold(arrived);
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(textOf(feed.release(c.quiet, c.inputEnded)), c.released) << c.held;
    KeyQueue left;
    // Given back into an empty queue, the keys show exactly what release left held.
    feed.giveBack(left);
    EXPECT_EQ(textOf({left.begin(), left.end()}), c.left) << c.held;
  }
}

TEST(KeyFeedTest, RealTimeGivesEveryKeyAtOnce) {
  KeyFeed feed(false);
  KeyQueue arrived = keysOf("ab\ncd");
  feed.hold(arrived);
  // Neither the quiet time of 0ms nor the unfinished line "cd" holds anything back here.
  EXPECT_EQ(textOf(feed.release(0ms, false)), "ab\ncd");
  EXPECT_FALSE(feed.holding());
}

TEST(KeyFeedTest, KeysGivenBackGoBeforeThoseAlreadyQueued) {
  KeyFeed feed(true);
  KeyQueue arrived = keysOf("ab");
  feed.hold(arrived);
  KeyQueue keys = keysOf("c");
  feed.giveBack(keys);
  EXPECT_EQ(textOf({keys.begin(), keys.end()}), "abc");
}

TEST(KeyFeedTest, APasteNotSentIsNotGivenBack) {
  KeyFeed feed(true);
  KeyQueue arrived = keysOf("ab");
  // The paste stands between "b" and "c", so the result shows both that it is dropped and that its
  // neighbours keep their order. Were it kept, textOf would return four characters.
  arrived.push_back(Key::paste());
  arrived.push_back(Key::character('c'));
  feed.hold(arrived);
  KeyQueue keys;
  feed.giveBack(keys);
  EXPECT_EQ(textOf({keys.begin(), keys.end()}), "abc");
}

// A headless front-end in miniature: the keys are all there at the start,
// time passes only while a descriptor is watched, input then ends.
class ScriptedFrontend : public Frontend {
 public:
  explicit ScriptedFrontend(bool realTime) : realTime_(realTime) {}
  void present(const VideoMemory& screen, ScreenCue cue) override {
    cues.push_back(cue.event);
    // Copied at each call, so a test can tell whether the last screen shown was the final one.
    last = screen;
  }
  WaitResult wait(KeyQueue&, std::optional<Clock::time_point> deadline, int watchFd) override {
    ++waits;
    // Without both a descriptor and a deadline the wait returns at once, so this front-end never
    // blocks without limit.
    if (watchFd >= 0 && deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      pollfd watch{watchFd, POLLIN, 0};
      // A deadline already past gives a negative count, which poll would take as waiting for ever;
      // it is raised to 0.
      poll(&watch, 1, static_cast<int>(std::max<long>(0, left.count())));
      return {true, (watch.revents & POLLIN) != 0, signalToReport};
    }
    return {true, false, signalToReport};
  }
  bool realTime() const override { return realTime_; }
  bool interactive() const override { return false; }
  // No tone is expected during a child's run; asking for the device ends the test program.
  ToneDevice& toneDevice() override { std::abort(); }

  std::vector<ScreenEvent> cues;
  VideoMemory last;
  int waits = 0;
  int signalToReport = 0;

 private:
  bool realTime_;
};

// One with pastes, as the terminal and the window keep them while a child runs.
class PastingFrontend : public ScriptedFrontend {
 public:
  PastingFrontend() : ScriptedFrontend(false) {}
  // Notes each switch in order, so a test can see that the mode was turned off again.
  void keepPastesWhole(bool on) override { kept.push_back(on); }
  std::string takePaste() override {
    if (pastes.empty()) return {};
    std::string text = pastes.front();
    pastes.pop_front();
    return text;
  }

  std::deque<std::string> pastes;
  std::vector<bool> kept;
};

std::string rowText(const VideoMemory& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(screen.cell(row, column).character);
  }
  // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(RunChildTest, AShellReadsTypedAheadLinesAtItsPromptAndLeavesTheRest) {
  ScriptedFrontend frontend(false);
  VideoMemory screen;
  KeyQueue keys = keysOf("echo one\nexit\nafter\n");
  ChildTerminal child;
  // env sets PS1 so that the prompt is known whatever the test's own environment holds.
  const ChildRun run = runChild(child, frontend, screen, keys,
                                {"/usr/bin/env", "PS1=sh> ", "/bin/sh"}, TextColours{15, 8});
  EXPECT_EQ(run.startError, 0);
  EXPECT_EQ(textOf({keys.begin(), keys.end()}), "after\n");
  // Prompt and echoed line share a row only if the line was sent after the prompt was written.
  EXPECT_EQ(rowText(screen, 1), "sh> echo one");
  EXPECT_EQ(rowText(screen, 2), "one");
  EXPECT_EQ(rowText(screen, 3), "sh> exit");
  ASSERT_FALSE(frontend.cues.empty());
  EXPECT_EQ(frontend.cues.back(), ScreenEvent::child);
  EXPECT_EQ(frontend.last.cells, screen.cells);
  EXPECT_FALSE(screen.cursorVisible);
}

TEST(RunChildTest, LinesTheChildDoesNotReadStayForTheProgram) {
  ScriptedFrontend frontend(false);
  VideoMemory screen;
  KeyQueue keys = keysOf("one\ntwo\n");
  ChildTerminal child;
  // "go" ends the starting phase; the 0.4 s of silence then exceeds kChildQuiet (50ms), so "one"
  // is sent. It stays unread, which alone keeps "two" back. Without the echo, 0.4 s would fall
  // short of kChildStart (500ms).
  runChild(child, frontend, screen, keys, {"/bin/sh", "-c", "echo go; sleep 0.4"}, {});
  EXPECT_EQ(textOf({keys.begin(), keys.end()}), "two\n");
}

TEST(RunChildTest, AShellWhoseInputEndsWithoutExitStillEnds) {
  ScriptedFrontend frontend(false);
  VideoMemory screen;
  KeyQueue keys = keysOf("echo two\n");
  ChildTerminal child;
  const auto begin = Clock::now();
  runChild(child, frontend, screen, keys, {"/bin/sh"}, {});
  EXPECT_TRUE(child.finished());
  // Sitting through all three graces of ChildTerminal::end would take 3 x 1000ms, so the shell has
  // to end sooner than that.
  EXPECT_LT(Clock::now() - begin, 3s);
}

TEST(RunChildTest, ACommandRunsToItsEnd) {
  ScriptedFrontend frontend(true);
  VideoMemory screen;
  // The child's screen begins as the program's, cursor included, so its output starts on row 4 and
  // the newline leaves the cursor on row 5.
  screen.cursorRow = 4;
  KeyQueue keys;
  ChildTerminal child;
  runChild(child, frontend, screen, keys, interpreterArgv("/bin/sh", "echo three"), {});
  EXPECT_EQ(rowText(screen, 4), "three");
  EXPECT_EQ(screen.cursorRow, 5);
  EXPECT_EQ(frontend.cues.back(), ScreenEvent::child);
}

// The child reads 17 bytes raw and shows them, ESC as E and CR as ^.
TEST(RunChildTest, APasteGoesWholeAndMarkedToAChildThatAsksForIt) {
  PastingFrontend frontend;
  frontend.pastes.push_back("ab\ncd");
  VideoMemory screen;
  // The key only marks where the paste comes; its text is fetched through takePaste.
  KeyQueue keys{Key::paste()};
  ChildTerminal child;
  // The 17 bytes are 6 for ESC[200~, 5 for "ab", CR, "cd", and 6 for ESC[201~. Raw mode lets dd
  // read without an Enter and keeps CR as it is; -echo keeps the terminal from showing the paste a
  // second time.
  const char* reader =
      "stty raw -echo; printf '\\033[?2004h'; dd bs=1 count=17 2>/dev/null | tr '\\033\\r' 'E^'";
  runChild(child, frontend, screen, keys, {"/bin/sh", "-c", reader}, {});
  EXPECT_EQ(rowText(screen, 1), "E[200~ab^cdE[201~");
  EXPECT_EQ(frontend.kept, (std::vector<bool>{true, false}));
  EXPECT_TRUE(keys.empty());
}

TEST(RunChildTest, AStartFailureRunsNothingAndShowsNothing) {
  ScriptedFrontend frontend(false);
  VideoMemory screen;
  KeyQueue keys = keysOf("x\n");
  ChildTerminal child;
  EXPECT_EQ(runChild(child, frontend, screen, keys, {"/nonexistent"}, {}).startError, ENOENT);
  EXPECT_TRUE(frontend.cues.empty());
  // Both keys, "x" and Enter, are still there for the program.
  EXPECT_EQ(keys.size(), 2u);
}

TEST(RunChildTest, ATerminatingSignalHangsTheChildUp) {
  ScriptedFrontend frontend(true);
  frontend.signalToReport = 15;
  VideoMemory screen;
  KeyQueue keys;
  ChildTerminal child;
  const ChildRun run = runChild(child, frontend, screen, keys, {"/bin/sh", "-c", "sleep 30"}, {});
  EXPECT_EQ(run.terminatingSignal, 15);
  // The signal comes with the first wait, and no further wait may follow it, though the child
  // would sleep for 30 s.
  EXPECT_EQ(frontend.waits, 1);
}

// A front-end in real time that sleeps on the watched descriptor as long as
// the wait allows, and notes each deadline it was given.
class RealTimeFrontend : public Frontend {
 public:
  void present(const VideoMemory&, ScreenCue) override {}
  WaitResult wait(KeyQueue&, std::optional<Clock::time_point> deadline, int watchFd) override {
    ++waits;
    int timeout = -1;
    if (deadline) {
      ++deadlines;
      timeout = static_cast<int>(std::max<long>(
          0,
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count()));
    }
    pollfd watch{watchFd, POLLIN, 0};
    // Never for ever in a test: a wait that would hang ends the run.
    const int ready = poll(&watch, watchFd >= 0 ? 1 : 0, timeout < 0 ? 5000 : timeout);
    // Reported as a signal because that makes runChild stop; the test then tells this case by a
    // terminatingSignal that is not 0.
    if (ready == 0 && timeout < 0) return {false, false, SIGTERM};
    return {false, ready > 0, 0};
  }
  bool realTime() const override { return true; }
  bool interactive() const override { return true; }
  ToneDevice& toneDevice() override { std::abort(); }

  int waits = 0;
  int deadlines = 0;
};

// While the child runs and writes nothing, the program sleeps: no wait of
// the session has a deadline, and the few waits end at output or the end.
TEST(RunChildTest, ARealTimeSessionSleepsUntilTheChildWritesOrEnds) {
  RealTimeFrontend frontend;
  VideoMemory screen;
  KeyQueue keys;
  ChildTerminal child;
  const ChildRun run =
      runChild(child, frontend, screen, keys, {"/bin/sh", "-c", "sleep 0.5; echo done"}, {});
  EXPECT_EQ(run.terminatingSignal, 0) << "a wait without a deadline was never woken";
  EXPECT_TRUE(child.finished());
  EXPECT_EQ(rowText(screen, 1), "done");
  EXPECT_EQ(frontend.deadlines, 0);
  // Leaves room for output and end to wake the session separately, yet waking every 50ms through
  // the 0.5 s sleep would take about ten waits.
  EXPECT_LE(frontend.waits, 4);
}

}  // namespace
}  // namespace zonedial::platform
