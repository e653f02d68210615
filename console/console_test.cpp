/*
 * Drives the console through a scripted front-end and an in-memory file system, then checks
 * returned values, screen rows, cues and the ProgramEnd that leaves a call. Keys are queued on the
 * front-end before the console call that consumes them. An operation that ends the program throws,
 * so endOf turns that exception into a value the test can inspect. The trap tests install a
 * handler that either resumes, which runs the failed call again, or fails itself, and count how
 * often it ran.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/errors.h"
#include "console/testing/scripted_frontend.h"
#include "platform/files/memory_file_system.h"

namespace zonedial {
namespace {

using platform::Key;

using fakes::ScriptedFrontend;

// The console keeps references to the front-end and the file system, so both are declared before
// it: they are built first and destroyed last.
class ConsoleTest : public ::testing::Test {
 protected:
  std::string row(int r) const { return fakes::screenRow(console.screen(), r); }
  ProgramEnd endOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnd& end) {
      return end;
    }
    // ADD_FAILURE does not leave the function, so a default ProgramEnd is returned and the
    // caller's own checks still run.
    ADD_FAILURE() << "the program did not end";
    return {};
  }

  ScriptedFrontend frontend;
  platform::MemoryFileSystem files;
  Console console{frontend, files, ConsoleSettings{}};
};

TEST_F(ConsoleTest, NumberPromptAsksAgainUntilTheEntryParses) {
  frontend.type("12a\n99999999999999999999999999999999999999999\n555\n");
  EXPECT_EQ(console.promptNumber("", true), 555.0f);
  // Each refusal leaves a blank row before its message, because the entry has already ended its
  // line and the prompt ends another. Forty-one nines are about 1e41, beyond the float limit of
  // about 3.4e38, so that entry adds the "Overflow" row.
  const std::string expected[] = {
      "? 12a", "",         "Redo from start", "? " + std::string(41, '9'),
      "",      "Overflow", "Redo from start", "? 555"};
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
}

TEST_F(ConsoleTest, TextPromptRefusesACommaButTakesItQuoted) {
  frontend.type("a,b\n\"a,b\"\n");
  EXPECT_EQ(console.promptText("Name", false), "a,b");
  EXPECT_EQ(row(3), "Redo from start");
  // The quotes are echoed as typed but are not part of the returned text.
  EXPECT_EQ(row(4), "Name\"a,b\"");
}

TEST_F(ConsoleTest, EndOfInputAtAPromptEndsAsBreak) {
  frontend.type("12");
  auto end = endOf([&] { console.promptNumber("", true); });
  EXPECT_EQ(end.reason, ProgramEnd::Reason::breakKey);
  EXPECT_EQ(end.exitStatus, 0);
  // Without a newline the entry stays open: the two digits are taken, the next wait reports the
  // end of input, and the break text lands at the cursor.
  EXPECT_EQ(row(1), "? 12*Break*");
  EXPECT_EQ(frontend.cues.back(), platform::ScreenEvent::end);
}

TEST_F(ConsoleTest, PollKeyGivesExtendedKeysAsZeroAndScanCode) {
  frontend.script = {Key::extended(platform::scan::kUp), Key::character('x')};
  // The explicit length keeps the leading zero byte, which would otherwise end the literal at
  // once.
  EXPECT_EQ(console.pollKey(), std::string("\0H", 2));
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(frontend.cues.front(), platform::ScreenEvent::key);
}

// Remembers whether each wait was given a deadline.
class DeadlineFrontend : public ScriptedFrontend {
 public:
  platform::WaitResult wait(platform::KeyQueue& keys,
                            std::optional<platform::Clock::time_point> deadline,
                            int watchFd) override {
    deadlines.push_back(deadline.has_value());
    return ScriptedFrontend::wait(keys, deadline, watchFd);
  }
  bool realTime() const override { return true; }
  std::vector<bool> deadlines;
};

// Where time passes, a wait for any key sleeps in the front-end with no
// deadline instead of polling it, and shows the screen first as pollKey does.
TEST(WaitKeyTest, SleepsUntilAKeyWithoutADeadline) {
  DeadlineFrontend frontend;
  platform::MemoryFileSystem files;
  Console console{frontend, files, ConsoleSettings{}};
  frontend.script = {Key::extended(platform::scan::kF1), Key::character('x')};
  console.printLine("Press any key");
  EXPECT_EQ(console.waitKey(), std::string("\0;", 2));
  EXPECT_EQ(console.waitKey(), "x");
  EXPECT_EQ(frontend.deadlines, std::vector<bool>({false, false}));
  // One cue serves both waits: showing the screen clears the output flag, and nothing is printed
  // between the two calls.
  EXPECT_EQ(frontend.cues, std::vector<platform::ScreenEvent>({platform::ScreenEvent::key}));
}

// Two separate paths: a break key is queued and recognised when taken, while an empty script ends
// the wait with no key at all.
TEST_F(ConsoleTest, WaitKeyEndsAtBreakOrTheEndOfInput) {
  frontend.script = {Key::ctrlBreak()};
  EXPECT_EQ(endOf([&] { console.waitKey(); }).reason, ProgramEnd::Reason::breakKey);
  ScriptedFrontend ended;
  Console other{ended, files, ConsoleSettings{}};
  EXPECT_EQ(endOf([&] { other.waitKey(); }).reason, ProgramEnd::Reason::breakKey);
}

class TrapTest : public ConsoleTest {
 protected:
  // Two items: the empty one reads as 0 and the next as 1, so a third read is out of data.
  static constexpr std::string_view kRecords[] = {" ,1"};
  void SetUp() override { console.setDataRecords(kRecords); }
};

TEST_F(TrapTest, ResumeRunsTheFailedCallAgain) {
  int handled = 0;
  console.setErrorTrap([&] {
    ++handled;
    EXPECT_EQ(console.errorCode(), error::kFileNotFound);
    files.addFile("LATE.TXT", "\"hello\"\r\n");
    console.resumeAfterError();
  });
  console.openFile("LATE.TXT", 1, FileMode::input);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(console.readItem(1), "hello");
  // Resuming resets the code to 0, and the successful retry leaves it there.
  EXPECT_EQ(console.errorCode(), 0);
}

TEST_F(TrapTest, ARetryFailingAgainWithTheSameNumberEndsWithTheReport) {
  int handled = 0;
  console.setErrorTrap([&] {
    ++handled;
    console.resumeAfterError();
  });
  EXPECT_EQ(console.readDataNumber(), 0.0f);
  EXPECT_EQ(console.readDataNumber(), 1.0f);
  auto end = endOf([&] { console.readDataNumber(); });
  // The second failure has the number already retried, so the report comes before the handler
  // could be called again.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(end.reason, ProgramEnd::Reason::errorReport);
  EXPECT_EQ(end.exitStatus, 1);
  // rfind from position 0 tests for a prefix. The step number and address that follow depend on
  // how many operations ran, so only the fixed wording is compared.
  EXPECT_EQ(end.stderrCopy.rfind("Out of DATA in line ", 0), 0u) << end.stderrCopy;
  EXPECT_NE(end.stderrCopy.find(" of module ZDIAL20  at address "), std::string::npos);
}

TEST_F(TrapTest, FileNotFoundIsRetriedAfterEveryHandling) {
  int handled = 0;
  console.setErrorTrap([&] {
    if (++handled == 3) files.addFile("X", "1");
    console.resumeAfterError();
  });
  console.openFile("X", 1, FileMode::input);
  // Opening a file counts as curable, so equal failures keep going to the handler; three are
  // handled and the fourth attempt succeeds.
  EXPECT_EQ(handled, 3);
}

// The handler's notepad can write a missing file but cannot make a missing
// program: after one handling the second failure is reported.
TEST_F(TrapTest, AMissingProgramIsHandledOnceThenReported) {
  int handled = 0;
  console.setErrorTrap([&] {
    // A handler that gives up ends with the report too, so a loop shows as a count.
    if (++handled < 5) console.resumeAfterError();
  });
  auto end = endOf([&] { console.runProgram("setup"); });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(end.reason, ProgramEnd::Reason::errorReport);
  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(end.stderrCopy.rfind("File not found in line ", 0), 0u) << end.stderrCopy;
}

TEST_F(TrapTest, AFailureWhileHandlingEndsWithTheReport) {
  // The inner call fails while the trap is still handling the outer one. Its report throws
  // ProgramEnd, which passes through the handler and both calls because the trap catches only
  // ConsoleFailure.
  console.setErrorTrap([&] { console.openFile("ALSO.MISSING", 1, FileMode::input); });
  auto end = endOf([&] { console.openFile("MISSING", 1, FileMode::input); });
  EXPECT_EQ(end.reason, ProgramEnd::Reason::errorReport);
  EXPECT_EQ(end.stderrCopy.rfind("File not found in line ", 0), 0u);
}

TEST_F(TrapTest, WithoutAHandlerTheReportIsWrittenOnTheScreen) {
  auto end = endOf([&] { console.openFile("", 1, FileMode::output); });
  EXPECT_EQ(end.reason, ProgramEnd::Reason::errorReport);
  // The report ends the current line before writing, so on a cleared screen it starts on row 2.
  EXPECT_EQ(row(2).rfind("Bad file name or number in line ", 0), 0u) << row(2);
}

TEST_F(ConsoleTest, EndProgramStopsTheMusic) {
  console.playMusic("mb T180 o2 L8 GGG");
  // Three tones take at most 6 of the 38 queue entries, so none has to wait for room.
  EXPECT_EQ(frontend.tones.played.size(), 3u);
  auto end = endOf([&] { console.endProgram(); });
  EXPECT_EQ(end.reason, ProgramEnd::Reason::normal);
  EXPECT_EQ(frontend.tones.stops, 1);
}

// The setup program is the one the file system says it can run at the
// host path the settings name; any other name, or a program not there, is 53.
TEST(RunProgram, StartsOnlyTheSetupProgramTheFileSystemCanRun) {
  struct Case {
    const char* name;
    bool runnable;
    ProgramEnd::Reason reason;
  };
  const Case cases[] = {
      {"setup", true, ProgramEnd::Reason::handOver},
      {"SETUP.EXE", true, ProgramEnd::Reason::handOver},
      {"setup", false, ProgramEnd::Reason::errorReport},
      {"other", true, ProgramEnd::Reason::errorReport},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case, so a program added for one is not runnable in the next.
    ScriptedFrontend frontend;
    platform::MemoryFileSystem files;
    ConsoleSettings settings;
    settings.setupProgram = "/opt/zd/bin/zonedial-setup";
    if (c.runnable) files.addProgram(settings.setupProgram);
    Console console(frontend, files, settings);
    try {
      console.runProgram(c.name);
      ADD_FAILURE() << c.name << ": the program did not end";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, c.reason) << c.name << " " << c.runnable;
      // Only a hand-over fills in the program path; an error report leaves it empty.
      const std::string expected =
          c.reason == ProgramEnd::Reason::handOver ? settings.setupProgram : "";
      EXPECT_EQ(end.program, expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace zonedial
