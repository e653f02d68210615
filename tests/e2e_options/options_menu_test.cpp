// The options menu through the headless interface: its screen, its answers,
// the shell confirmation, the farewell and the hand-over to the setup program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_options/expect_rows.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

// Drives the built program to its options menu, answers it and checks what follows: the next
// screen, the exit status and the files left behind. kMenu serves both as the freshly drawn screen
// and, with the answer added to its last row, as the screen after typing. Small scripts take the
// place of the command interpreter or the setup program and leave a log or output that shows
// whether and where they ran. Tests that replace the setup program use two directories, one for a
// copy of zonedial and one to work in.
const std::vector<std::string> kMenu = {
    "                                    Options",
    "",
    "(N)otepad",
    "",
    "(S)hell to Dos",
    "",
    "(H)elp",
    "",
    "(B)ack to ZONEDIAL",
    "",
    "(R)econfigure Zonedial",
    "",
    "(Q)uit ZONEDIAL 2.0",
    "",
    "What do you want to do?",
};
// Must stay equal to the last row of kMenu, because firstMenu finds the menu by this text.
constexpr std::string_view kMenuPrompt = "What do you want to do?";
constexpr std::string_view kFarewell =
    "Thank you for using ZONEDIAL 2.0; Greater Brisavale Edition";

// A command interpreter that only notes that it ran.
constexpr std::string_view kShellStandIn = "#!/bin/sh\necho ran >> shell.log\n";

const Snapshot* firstMenu(const RunResult& run) {
  const auto* menu = run.find(kMenuPrompt);
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
  // caller therefore still has to assert that the pointer is not null.
  EXPECT_NE(menu, nullptr) << "no options menu";
  return menu;
}

TEST(OptionsMenu, IsDrawnRowByRowInWhiteOnDarkGrey) {
  WorkDir dir;
  dir.writeSettings();
  RunOptions options;
  // Switched on in the tests that read colours from the snapshots.
  options.attributes = true;
  const auto run = runBuiltProgram(dir, std::string(kToOptions), options);
  const auto* menu = firstMenu(run);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->event, "input");
  expectRows(*menu, 1, kMenu, true);
  EXPECT_EQ(menu->cursorRow, 15);
  // The prompt takes 23 columns and a blank follows, so typing starts in column 25.
  EXPECT_EQ(menu->cursorColumn, 25);
  // The cells hold printed characters, from the title to the prompt; row 13, column 19 is the
  // final 0 of "2.0".
  for (const auto& [row, column] : {std::pair{1, 37}, {3, 1}, {13, 19}, {15, 1}}) {
    EXPECT_EQ(menu->colours(row, column), "f8") << row << "," << column;
  }
}

struct Answer {
  std::string typed;
  std::string_view next;  // a text of the screen that follows the menu
};

TEST(OptionsMenu, EachAnswerLeadsToItsScreen) {
  const std::vector<Answer> answers = {
      {"N", "Main Menu"},
      {"n", "Main Menu"},
      {"H", "Zonedial Help"},
      {"h", "Zonedial Help"},
      {"B", "GREATER BRISAVALE EDITION"},
      {"b", "GREATER BRISAVALE EDITION"},
  };
  for (const auto& answer : answers) {
    WorkDir dir;
    dir.writeSettings();
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + answer.typed + "\n");
    const auto* menu = firstMenu(run);
    ASSERT_NE(menu, nullptr) << answer.typed;
    const auto* next = nextAfter(run, menu);
    ASSERT_NE(next, nullptr) << answer.typed;
    EXPECT_TRUE(next->shows(answer.next)) << answer.typed;
    // The old prompt must be gone, so the new screen was not written below the menu.
    EXPECT_FALSE(next->shows(kMenuPrompt)) << answer.typed;
  }
}

TEST(OptionsMenu, AnswersThatMatchNoEntryRedrawTheMenuFromAClearedScreen) {
  // "No" and "help" begin with valid letters, and "nn" and "Bb" repeat them, so the whole answer
  // has to match and not just its first character. The quoted empty text behaves like an empty
  // line.
  for (const std::string typed : {"", "nn", "No", "help", "x", "\"\"", "Bb"}) {
    WorkDir dir;
    dir.writeSettings();
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + typed + "\n");
    const auto* menu = firstMenu(run);
    ASSERT_NE(menu, nullptr) << typed;
    const auto* next = nextAfter(run, menu);
    ASSERT_NE(next, nullptr) << typed;
    EXPECT_EQ(next->event, "input") << typed;
    // The prompt is expected without the rejected answer, which shows that the screen was cleared
    // and not added to.
    expectRows(*next, 1, kMenu, true);
  }
}

TEST(OptionsMenu, QuitWritesTheFarewellBelowTheMenuAndEnds) {
  for (const std::string typed : {"Q", "q"}) {
    WorkDir dir;
    dir.writeSettings();
    RunOptions options;
    options.attributes = true;
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + typed + "\n", options);
    ASSERT_FALSE(run.snapshots.empty());
    const auto& end = run.last();
    EXPECT_EQ(end.event, "end");
    auto expected = kMenu;
    expected.back() += " " + typed;
    // The answer stays on row 15, row 16 is blank and the farewell is on row 17, the row whose
    // colour is checked below.
    expected.insert(expected.end(), {"", std::string(kFarewell)});
    expectRows(end, 1, expected, true);
    EXPECT_EQ(end.colours(17, 1), "f8");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(end.shows("*Break*"));
  }
}

struct Confirmation {
  std::string answer;
  bool shells;
};

TEST(OptionsMenu, OnlyTheFiveYesTextsStartTheShell) {
  // The texts are compared as they stand, not without regard to case: "YEs" and "yES" are refused
  // although "Yes" and "YES" count. Quotes around an answer are taken off first, so a quoted yes
  // is accepted.
  const std::vector<Confirmation> confirmations = {
      {"Y", true},    {"y", true},     {"Yes", true},     {"YES", true}, {"yes", true},
      {"YEs", false}, {"yES", false},  {"N", false},      {"no", false}, {"", false},
      {"ye", false},  {"yess", false}, {"\"yes\"", true},
  };
  for (const auto& c : confirmations) {
    WorkDir dir;
    dir.writeSettings();
    dir.writeExecutable("shell.sh", kShellStandIn);
    RunOptions options;
    options.environment["COMSPEC"] = (dir.path() / "shell.sh").string();
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + "S\n" + c.answer + "\n", options);
    const auto* question = run.find("Are you sure you want to shell?");
    ASSERT_NE(question, nullptr) << c.answer;
    expectRows(*question, 1, {"Are you sure you want to shell?", "?"}, true);
    // The script creates the log when it runs, so a missing file means that no shell was started.
    EXPECT_EQ(dir.read("shell.log").has_value(), c.shells) << c.answer;
    const auto* next = nextAfter(run, question);
    ASSERT_NE(next, nullptr) << c.answer;
    if (c.shells) {
      EXPECT_EQ(next->event, "child") << c.answer;
      // The question stays on screen: the answer is on row 2, row 3 is blank and the notice is on
      // row 4.
      expectRows(*next, 1,
                 {"Are you sure you want to shell?", "? " + c.answer, "", "Type EXIT to return"});
      const auto* after = nextAfter(run, next);
      ASSERT_NE(after, nullptr) << c.answer;
      expectRows(*after, 1, kMenu, true);
    } else {
      // A refusal leads straight back to the menu, with no child screen between.
      expectRows(*next, 1, kMenu, true);
    }
  }
}

TEST(OptionsMenu, AnEarlierYesDoesNotConfirmALaterShell) {
  WorkDir dir;
  dir.writeSettings();
  dir.writeExecutable("shell.sh", kShellStandIn);
  RunOptions options;
  options.environment["COMSPEC"] = (dir.path() / "shell.sh").string();
  // One yes is followed by an n and an empty line. If the earlier yes were kept, the empty answer
  // could confirm again and the log would hold a second "ran".
  runBuiltProgram(dir, std::string(kToOptions) + "S\nyes\nS\nn\nS\n\n", options);
  EXPECT_EQ(dir.read("shell.log"), "ran\n");
}

TEST(OptionsMenu, TheShellTakesKeysUntilExitThenTheMenuComesBack) {
  WorkDir dir;
  dir.writeSettings();
  const auto run =
      runBuiltProgram(dir, std::string(kToOptions) + "S\nY\necho typed > made.txt\nexit\n");
  EXPECT_EQ(dir.read("made.txt"), "typed\n");
  const auto* child = run.find("Type EXIT to return");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->event, "child");
  const auto* next = nextAfter(run, child);
  ASSERT_NE(next, nullptr);
  expectRows(*next, 1, kMenu, true);
}

// The interpreter has the whole screen, row 25 too, and its reverse video
// reads as black on light grey over the menu's white on dark grey.
TEST(OptionsMenu, TheShellScrollsAllTwentyFiveRowsAndShowsReverseVideoLegibly) {
  WorkDir dir;
  dir.writeSettings();
  RunOptions options;
  options.attributes = true;
  options.environment["COMSPEC"] = "/bin/sh";
  // A fixed prompt makes the echoed command rows the same on every system.
  options.environment["PS1"] = "sh> ";
  const auto run = runBuiltProgram(
      dir, std::string(kToOptions) + "S\nY\nseq 2000\nprintf '\\033[7mR\\033[m\\n'\nexit\n",
      options);
  // The child screen is found by its event because the "Type EXIT to return" text has scrolled
  // away under the 2000 numbers.
  const auto child = std::find_if(run.snapshots.begin(), run.snapshots.end(),
                                  [](const Snapshot& shot) { return shot.event == "child"; });
  ASSERT_NE(child, run.snapshots.end());
  for (int row = 1; row <= 21; ++row) {
    // Four rows follow the numbers: the printf command, its R, the exit command and a blank one.
    // That leaves 21 rows for the last numbers, from 1980 on row 1 to 2000 on row 21.
    EXPECT_EQ(child->row(row), std::to_string(1979 + row)) << "row " << row;
  }
  // The command is echoed with its backslashes as typed; printf turns them into the escape
  // sequences that switch reverse video on and off.
  EXPECT_EQ(child->row(22), "sh> printf '\\033[7mR\\033[m\\n'");
  EXPECT_EQ(child->row(23), "R");
  EXPECT_EQ(child->row(24), "sh> exit");
  EXPECT_EQ(child->row(25), "");
  // The first digit is the foreground and the second the background: 07 is black on light grey, f8
  // white on dark grey.
  EXPECT_EQ(child->colours(23, 1), "07");
  EXPECT_EQ(child->colours(22, 1), "f8");
}

// zonedial copied alone into a directory, optionally with a setup program beside it.
std::filesystem::path installCopy(const WorkDir& bin, std::string_view setupScript) {
  const auto program = bin.path() / "zonedial";
  // copy_file throws when the target exists, so bin must not already hold a copy.
  std::filesystem::copy_file(builtProgram(), program);
  // An empty script means that no setup program is installed, which the test of the missing
  // program needs.
  if (!setupScript.empty()) bin.writeExecutable("zonedial-setup", setupScript);
  return program;
}

TEST(OptionsMenu, ReconfigureHandsOverToTheSetupProgramBesideZonedial) {
  for (const std::string typed : {"R", "r"}) {
    WorkDir bin;
    WorkDir dir;
    dir.writeSettings();
    // A setup program of the same name in the working directory is never the one started.
    dir.writeExecutable("zonedial-setup", "#!/bin/sh\necho wrong setup\n");
    RunOptions options;
    // Status 3 differs from the 0 of a normal quit and the 1 of an error report, so finding it at
    // the end shows that the script's own status came through.
    options.program = installCopy(bin, "#!/bin/sh\necho \"setup ran in $PWD\"\nexit 3\n");
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + typed + "\n", options);
    ASSERT_FALSE(run.snapshots.empty());
    EXPECT_EQ(run.last().event, "end");
    auto expected = kMenu;
    expected.back() += " " + typed;
    expectRows(run.last(), 1, expected, true);
    // The script prints its working directory: it was started from bin but still runs in dir,
    // where the settings are.
    EXPECT_EQ(run.trailing, "setup ran in " + dir.path().string() + "\n");
    EXPECT_EQ(run.exitStatus, 3);
  }
}

// The whole round: the real setup program takes the keys typed ahead for it,
// writes the files and starts zonedial again, which takes the rest.
TEST(OptionsMenu, ReconfigureComesBackWithTheNewSettingsAndTheKeysTypedAhead) {
  WorkDir dir;
  dir.writeSettings();
  const auto run = runBuiltProgram(dir, std::string(kToOptions) + "r\nE\nI\nY\n241\n0\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(dir.read("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(dir.read("config.zd2"), "I\r\n");
  const auto* local = run.find("241  is in Santa Ana");
  ASSERT_NE(local, nullptr) << "the graphics LOCAL screen of the restarted program";
  EXPECT_EQ(local->event, "pause=10000");
  EXPECT_EQ(run.last().event, "end");
}

// The notepad cannot make a missing program: one apology and notepad, and
// when the hand-over fails again, the report.
TEST(OptionsMenu, AMissingSetupProgramBringsTheApologyAndANotepadOnceThenTheReport) {
  WorkDir bin;
  WorkDir dir;
  dir.writeSettings();
  RunOptions options;
  options.program = installCopy(bin, "");
  // A hand-over tried again without end would show up as timedOut.
  options.timeoutSeconds = 10;
  // Keys for a second apology and notepad, which must not come.
  const auto run = runBuiltProgram(dir, std::string(kToOptions) + "R\n\n4\n\n4\n\n4\n", options);
  constexpr std::string_view kApology =
      "I'm sorry, that file does not exist. Press ENTER to continue...";
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.count(kApology, "input"), 1);
  EXPECT_EQ(run.count("Main Menu", "input"), 1);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_EQ(run.last().event, "end");
  EXPECT_TRUE(run.last().shows("File not found in line "));
  // The report must reach standard error as well as the screen. The text stops before the line
  // number, so the test does not depend on it.
  EXPECT_NE(run.standardError.find("File not found in line "), std::string::npos);
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
}  // namespace zonedial::e2e
