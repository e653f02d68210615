// The error handler through the headless interface: the apology and its
// notepad for a missing file, the retry where the failure happened, and the
// error report for a failure inside that notepad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options/expect_rows.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

// The wording is 63 characters and fits on one row, so it serves both as search text and as the
// exact content of row 1, with the cursor waiting in column 64.
constexpr std::string_view kApology =
    "I'm sorry, that file does not exist. Press ENTER to continue...";

// One way to open a missing file from the notepad menu, keyed by the menu choice that opens it.
struct MissingAt {
  std::string choice;
  std::string_view goesOn;  // the prompt that follows the file's items
};

TEST(ErrorHandler, MissingMessageFileIsWrittenInTheApologysNotepadThenShownWhereItFailed) {
  // The first goesOn text is also the tail of the apology, so a search for it has to begin past
  // the nested menu; from index 0 it would return the apology itself.
  const std::vector<MissingAt> cases = {{"2", "Press ENTER to continue..."},
                                        {"5", "Press ENTER to add..."}};
  for (const auto& c : cases) {
    WorkDir dir;
    dir.writeSettings();
    // The line typed at the apology only ends that wait. In the nested menu, 1 writes NEW.TXT up
    // to END, and 4 leaves it so that the failed opening is tried again.
    const std::string keys = std::string(kToOptions) + "N\n" + c.choice + "\nNEW.TXT\n" +
                             "typed here is ignored\n" + "1\nNEW.TXT\nfresh line\nEND\n4\n";
    const auto run = runBuiltProgram(dir, keys);
    const auto* apology = run.find(kApology);
    ASSERT_NE(apology, nullptr) << c.choice;
    EXPECT_EQ(apology->event, "input");
    expectRows(*apology, 1, {std::string(kApology)}, true);
    EXPECT_EQ(apology->cursorColumn, 64);

    const auto* nested = nextAfter(run, apology);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->row(1), "                             Main Menu") << c.choice;

    // The retried opening finds the file; its items follow the nested menu's last line.
    const auto* shown = run.find(c.goesOn, run.indexOf(nested) + 1);
    ASSERT_NE(shown, nullptr) << c.choice;
    EXPECT_EQ(shown->row(1), "                             Main Menu");
    // The five expected rows are 11 to 15: the nested menu's answered prompt, the file's single
    // line, two blank rows, then the waiting prompt on row 15.
    expectRows(*shown, 11,
               {"Press the number of your choice: 4", "fresh line", "", "", std::string(c.goesOn)});
    EXPECT_EQ(dir.read("NEW.TXT"), "\"fresh line\"\r\n");
    // A count of one shows that the retry succeeded without a second apology.
    EXPECT_EQ(run.count(kApology, "input"), 1) << c.choice;
  }
}

TEST(ErrorHandler, TheRetriedAddAppendsToTheFileWrittenMeanwhile) {
  WorkDir dir;
  dir.writeSettings();
  // The empty line after the first NEW.TXT answers the apology, and the one after the first 4
  // answers the add prompt of the retried choice. The last 4 and Q then end the program normally.
  const std::string keys =
      std::string(kToOptions) + "N\n5\nNEW.TXT\n\n1\nNEW.TXT\none\nEND\n4\n\ntwo\nEND\n4\nQ\n";
  const auto run = runBuiltProgram(dir, keys);
  EXPECT_EQ(dir.read("NEW.TXT"), "\"one\"\r\n\"two\"\r\n");
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(ErrorHandler, AMissingFileInsideTheApologysNotepadEndsWithTheReport) {
  WorkDir dir;
  dir.writeSettings();
  const std::string keys = std::string(kToOptions) + "N\n2\nNONE1\n\n2\nNONE2\n";
  const auto run = runBuiltProgram(dir, keys);
  // Only NONE1 gets an apology; NONE2 fails while the nested notepad is open and goes straight to
  // the report.
  EXPECT_EQ(run.count(kApology, "input"), 1);
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_EQ(run.last().event, "end");
  EXPECT_TRUE(run.last().shows("File not found in line ")) << run.last().row(run.last().cursorRow);
  EXPECT_TRUE(run.last().shows(" of module ZDIAL20  at address "));
  EXPECT_NE(run.standardError.find("File not found"), std::string::npos);
  EXPECT_EQ(run.exitStatus, 1);
}

TEST(ErrorHandler, AMissingSettingsFileCanBeWrittenInTheApologysNotepad) {
  WorkDir dir;
  dir.write("config.zd2", "SA\r\n");
  // The keys start with the empty line for the apology, because the missing file is met before any
  // title or menu appears.
  const auto run = runBuiltProgram(dir, "\n1\nGraphics.zd2\nE\nEND\n4\n");
  ASSERT_FALSE(run.snapshots.empty());
  EXPECT_EQ(run.snapshots.front().event, "input");
  expectRows(run.snapshots.front(), 1, {std::string(kApology)}, true);
  EXPECT_EQ(dir.read("Graphics.zd2"), "\"E\"\r\n");
  // Start-up goes on with the file: the graphics title.
  bool graphics = false;
  // One snapshot in mode 8 anywhere in the run is enough.
  for (const auto& s : run.snapshots) graphics = graphics || s.mode == 8;
  EXPECT_TRUE(graphics);
  EXPECT_TRUE(run.find("GREATER BRISAVALE EDITION") != nullptr);
}

// The keys start at the notepad menu, and the message is what the report must show before its line
// number.
struct Persistent {
  std::string name;
  std::string keys;
  std::string message;
};

// Failures that come back at once when retried end with the report instead of
// retrying for ever.
TEST(ErrorHandler, AFailureThatPersistsEndsWithTheReport) {
  const std::vector<Persistent> cases = {
      {"empty name at write", "1\n\n", "Bad file name or number"},
      {"refused name at write", "1\na*b\n", "Bad file name"},
      {"blanks after the last line end", "2\nBLANKS\n", "Input past end of file"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.writeSettings();
    // BLANKS ends in three blanks with no line end. It is written for each case, though only the
    // last one reads it.
    dir.write("BLANKS", "\"a\"\r\n   ");
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + "N\n" + c.keys);
    ASSERT_FALSE(run.snapshots.empty()) << c.name;
    // A program that kept retrying would be killed at the time limit and show up here.
    EXPECT_FALSE(run.timedOut) << c.name;
    // The added " in line " keeps the messages apart: without it, "Bad file name" would also match
    // "Bad file name or number".
    EXPECT_TRUE(run.last().shows(c.message + " in line ")) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
  }
}

}  // namespace
}  // namespace zonedial::e2e
