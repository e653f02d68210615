// The program end to end: start-up pages, the prompt and its checks, both
// outcomes, the settings files, and the tune, through the headless interface.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/pcm_analysis.h"
#include "tests/e2e/golden.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

namespace fs = std::filesystem;

// Tests compare this with a whole row, and count it to see how often the question was asked.
constexpr const char* kQuestion =
    "What are the first 3 digits? (Type RETURN or 0 to exit, 99 for option menu)";

// Writes the values unchecked, so tests can also pass ones that are not choices, such as "CE".
void writeSettings(const WorkDir& dir, std::string_view display, std::string_view home) {
  dir.write("Graphics.zd2", std::string(display) + "\r\n");
  dir.write("config.zd2", std::string(home) + "\r\n");
}

// `keys` is all the input the program gets. Keys that run out at a prompt end it with a break, so
// most tests finish with "0\n". Tests that look only at text turn `attributes` off.
RunResult run(const WorkDir& dir, std::string_view keys, bool attributes = true,
              std::map<std::string, std::string> environment = {}) {
  RunOptions options;
  options.attributes = attributes;
  options.environment = std::move(environment);
  return runBuiltProgram(dir, keys, options);
}

// Keeps the order of the snapshots, so a position in this list is also the index into
// result.snapshots.
std::vector<std::string> events(const RunResult& result) {
  std::vector<std::string> list;
  for (const auto& s : result.snapshots) list.push_back(s.event);
  return list;
}

TEST(StartUp, TextTitleSequence) {
  WorkDir dir;
  writeSettings(dir, "C", "SA");
  const RunResult result = run(dir, "0\n");
  ASSERT_EQ(result.exitStatus, 0) << result.standardError;
  // Three timed pages, the first prompt, then the end. The tests below count on this order:
  // snapshot 2 is the title, 3 the first prompt, and 4 whatever follows the first entry.
  EXPECT_EQ(events(result),
            (std::vector<std::string>{"pause=1500", "pause=7500", "pause=5000", "input", "end"}));
  EXPECT_EQ(compareWithGolden("start_text", result.snapshots), "");

  const Snapshot& credits = result.snapshots[0];
  EXPECT_EQ(credits.row(3), "            TALMOREX");
  // Colours are two hexadecimal digits, foreground then background: "70" is 7 on 0 and "48" is 4
  // on 8. Rows and columns count from 1.
  EXPECT_EQ(credits.colours(3, 11), "70");  // the indent in the colours of the start
  EXPECT_EQ(credits.colours(3, 12), "48");
  const Snapshot& disclaimer = result.snapshots[1];
  EXPECT_EQ(disclaimer.row(4), "          The author assumes no responsibility for any errors in");
  EXPECT_EQ(disclaimer.colours(4, 11), "38");
  const Snapshot& title = result.snapshots[2];
  EXPECT_EQ(title.row(15), "                                          Zonedial 2.0");
  EXPECT_EQ(title.colours(3, 22), "38");
  const Snapshot& prompt = result.snapshots[3];
  EXPECT_EQ(prompt.row(2), "                            GREATER BRISAVALE EDITION");
  EXPECT_EQ(prompt.row(3), kQuestion);
  EXPECT_EQ(prompt.row(6), "?");
  EXPECT_EQ(prompt.colours(6, 1), "d8");
  EXPECT_EQ(result.last().rows, (std::array<std::string, 25>{}));  // 0 clears the screen
}

// Block letters: only the four block characters, the bands' margins, no row past column 65.
TEST(StartUp, TextTitleLetters) {
  WorkDir dir;
  writeSettings(dir, "C", "SA");
  const RunResult result = run(dir, "0\n", false);
  // An assertion that ends the test, as the next line would otherwise index past the end of a
  // short run.
  ASSERT_GE(result.snapshots.size(), 3u);
  const Snapshot& title = result.snapshots[2];
  // Both start above the margins expected below, and min brings them down to the leftmost block of
  // each band. A blank row changes nothing, since npos is larger still.
  std::size_t upperMargin = 80, lowerMargin = 80;
  for (int row = 3; row <= 14; ++row) {
    const std::string& text = title.row(row);
    // Rows 3 to 8 are the upper band, rows 9 to 14 the lower.
    std::size_t& margin = row <= 8 ? upperMargin : lowerMargin;
    margin = std::min(margin, text.find_first_not_of(' '));
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++columns) {
      if (text[i] == ' ') {
        ++i;
        continue;
      }
      // Each block character takes three bytes in UTF-8 and a blank takes one, so `i` moves by
      // bytes while `columns` counts characters. A blank and one block end at i = 4 with columns =
      // 2.
      const std::string glyph = text.substr(i, 3);
      EXPECT_TRUE(glyph == "▌" || glyph == "▄" || glyph == "█" || glyph == "▀")
          << "row " << row << ": " << text;
      i += 3;
    }
    EXPECT_LE(columns, 65u) << "row " << row;
  }
  // 21 blanks put the band's leftmost block in column 22, where TextTitleSequence reads the
  // colours of row 3.
  EXPECT_EQ(upperMargin, 21u);
  EXPECT_EQ(lowerMargin, 29u);
  for (int row : {8, 14}) {  // the bands close from below with upper half blocks
    EXPECT_NE(title.row(row).find("▀"), std::string::npos);
    EXPECT_EQ(title.row(row).find("▄"), std::string::npos);
  }
}

TEST(StartUp, GraphicsTitle) {
  WorkDir dir;
  writeSettings(dir, "E", "SA");
  // A second directory for the pictures keeps them apart from the settings files the program
  // reads.
  WorkDir pictures;
  const RunResult result =
      run(dir, "0\n", true, {{"ZONEDIAL_SNAPSHOT_DIR", pictures.path().string()}});
  ASSERT_EQ(result.exitStatus, 0) << result.standardError;
  // The third pause tells the two titles apart by time as well: 2001 here against 5000 for the
  // text title.
  EXPECT_EQ(events(result),
            (std::vector<std::string>{"pause=1500", "pause=7500", "pause=2001", "input", "end"}));
  const Snapshot& title = result.snapshots[2];
  EXPECT_EQ(title.mode, 8);
  EXPECT_EQ(title.row(1), std::string(62, ' ') + "Version 2.0");
  EXPECT_EQ(title.row(2), std::string(50, ' ') + "Greater Brisavale Edition");
  EXPECT_EQ(title.colours(1, 63), "30");
  const Snapshot& prompt = result.snapshots[3];
  EXPECT_EQ(prompt.mode, 0);
  EXPECT_EQ(prompt.colours(2, 1), "f8");  // the title leaves 15 on 8
  EXPECT_EQ(compareWithGolden("start_graphics", result.snapshots), "");
  // Pictures are numbered from 1 and snapshots from 0, so 3.png shows snapshots[2], the title.
  EXPECT_EQ(compareFileWithGolden("graphics_title.png", pictures.path() / "3.png"), "");
}

// Only "E" gives the graphics title; every other value the text title, and
// only "C" the text outcome.
TEST(StartUp, DisplayTypeChoosesTitleAndOutcome) {
  struct Case {
    std::string display;
    int titleMode;
    std::string titleEvent;
    int outcomeMode;
  };
  // Title and outcome are decided separately, so a value that is neither E nor C gets the text
  // title and then the graphics outcome, as "c" and "CE" do. Quotes around a value do not count as
  // part of it.
  const std::vector<Case> cases = {
      {"C", 0, "pause=5000", 0},  {"E", 8, "pause=2001", 8}, {"c", 0, "pause=5000", 8},
      {"e", 0, "pause=5000", 8},  {"", 0, "pause=5000", 8},  {"\"E\"", 8, "pause=2001", 8},
      {"CE", 0, "pause=5000", 8},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    writeSettings(dir, c.display, "SA");
    // 241 is local from SA, so snapshot 4 holds the outcome screen instead of a complaint or a
    // refusal.
    const RunResult result = run(dir, "241\n0\n", false);
    ASSERT_EQ(result.exitStatus, 0) << c.display << result.standardError;
    ASSERT_GE(result.snapshots.size(), 5u) << c.display;
    EXPECT_EQ(result.snapshots[2].event, c.titleEvent) << c.display;
    EXPECT_EQ(result.snapshots[2].mode, c.titleMode) << c.display;
    const Snapshot& outcome = result.snapshots[4];
    EXPECT_EQ(outcome.mode, c.outcomeMode) << c.display;
    EXPECT_EQ(outcome.event, c.outcomeMode == 8 ? "pause=10000" : "pause=2000") << c.display;
  }
}

TEST(Prompt, EmptyLineAndZeroEnd) {
  // The entry is judged by its number and not by its text: blanks around the zero, "00" and "0.0"
  // all end the program, and so does an empty line.
  for (std::string keys : {"\n", "0\n", " 0 \n", "00\n", "0.0\n"}) {
    WorkDir dir;
    writeSettings(dir, "C", "SA");
    const RunResult result = run(dir, keys, false);
    EXPECT_EQ(result.exitStatus, 0) << keys;
    ASSERT_FALSE(result.snapshots.empty());
    EXPECT_EQ(result.last().event, "end") << keys;
    EXPECT_EQ(result.last().rows, (std::array<std::string, 25>{})) << keys;
    // One prompt only, so the program ended at once and did not ask again first.
    EXPECT_EQ(result.count(kQuestion, "input"), 1) << keys;
  }
}

// Keys that run out at a prompt end the program as Ctrl-Break does.
TEST(Prompt, EndOfInputBreaks) {
  // The keys end at the first prompt, at the second one after a finished entry, and in the middle
  // of an entry; the last case sends the Ctrl-C byte. All four count as a normal end with status
  // 0.
  for (std::string keys : {"", "241\n", "12", "\x03"}) {
    WorkDir dir;
    writeSettings(dir, "C", "SA");
    const RunResult result = run(dir, keys, false);
    EXPECT_EQ(result.exitStatus, 0) << keys;
    EXPECT_EQ(result.standardError, "*Break*\n") << keys;
    ASSERT_FALSE(result.snapshots.empty());
    EXPECT_EQ(result.last().event, "end");
    EXPECT_TRUE(result.last().shows("*Break*")) << keys;
  }
}

// Entries that do not parse are refused by the prompt itself; the question is not repeated.
TEST(Prompt, RefusedEntries) {
  struct Case {
    std::string entry;
    std::vector<std::string> answer;  // the rows under the entry
  };
  // "5,5" is refused because one number is wanted. "1e39" reads as a number but is too large, so a
  // line saying Overflow comes before the usual one.
  const std::vector<Case> cases = {
      {"12a", {"", "Redo from start", "?"}},
      {"5,5", {"", "Redo from start", "?"}},
      {"abc", {"", "Redo from start", "?"}},
      {"1e39", {"", "Overflow", "Redo from start", "?"}},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    writeSettings(dir, "C", "SA");
    const RunResult result = run(dir, c.entry + "\n0\n", false);
    ASSERT_GE(result.snapshots.size(), 5u) << c.entry;
    // Snapshot 3 is the first prompt, and this is the one after the refusal.
    const Snapshot& again = result.snapshots[4];
    EXPECT_EQ(again.event, "input");
    EXPECT_EQ(again.row(6), "? " + c.entry);
    // The entry stays in row 6 and the reply starts in row 7. For "12a" that is an empty row 7,
    // the message in row 8 and a new question mark in row 9.
    for (std::size_t i = 0; i < c.answer.size(); ++i) {
      EXPECT_EQ(again.row(7 + static_cast<int>(i)), c.answer[i]) << c.entry;
    }
    EXPECT_EQ(std::count(again.rows.begin(), again.rows.end(), kQuestion), 1) << c.entry;
  }
}

// Numbers outside 99..999 get the complaint below what is on the screen.
TEST(Prompt, ThreeDigitComplaint) {
  WorkDir dir;
  writeSettings(dir, "C", "SA");
  const RunResult result = run(dir, "98\n1000\n0\n");
  ASSERT_EQ(result.exitStatus, 0);
  ASSERT_GE(result.snapshots.size(), 6u);
  // Snapshot 4 is the prompt after 98 and snapshot 5 the one after 1000; the start-up pages are
  // left to the other golden files.
  EXPECT_EQ(compareWithGolden("complaint", {result.snapshots[4], result.snapshots[5]}), "");
  const Snapshot& first = result.snapshots[4];
  EXPECT_EQ(first.row(8),
            "This program requires a three digit number, not one, not two, not four, not");
  EXPECT_EQ(first.row(9),
            "seven, not eleven, just three.  If you would be so kind, please reenter your");
  EXPECT_EQ(first.row(10), "number.");
  EXPECT_EQ(first.row(12), kQuestion);
  EXPECT_EQ(first.colours(8, 1), "f8");
  EXPECT_EQ(first.row(2), "                            GREATER BRISAVALE EDITION");
  // The first prompt and the two after the complaints all still show the edition line from the
  // top, so the screen was not cleared in between.
  EXPECT_EQ(result.count("GREATER BRISAVALE EDITION", "input"), 3);
  // The value decides, not the number of characters: "0.5" has three characters but is below the
  // range, and "1E3" is 1000.
  for (std::string entry : {"-5", "0.5", "98", "1000", "1E3"}) {
    WorkDir d;
    writeSettings(d, "C", "SA");
    const RunResult r = run(d, entry + "\n0\n", false);
    EXPECT_NE(r.find("This program requires a three digit number"), nullptr) << entry;
  }
}

TEST(Prompt, NotLocalLine) {
  struct Case {
    std::string entry;
    std::string line;
  };
  // Fractions are let through: 99.5 is past the 99 of the option menu and inside the range, so it
  // goes on to the district check and is repeated in the answer as typed.
  const std::vector<Case> cases = {
      {"100", " 100 is not in your calling district!"},
      {"250.5", " 250.5 is not in your calling district!"},
      {"99.5", " 99.5 is not in your calling district!"},
      {"309", " 309 is not in your calling district!"},
      {"2 4 1", ""},  // blanks ignored: 241 is local from SA
  };
  for (const Case& c : cases) {
    WorkDir dir;
    writeSettings(dir, "C", "SA");
    const RunResult result = run(dir, c.entry + "\n0\n", false);
    ASSERT_GE(result.snapshots.size(), 6u) << c.entry;
    const Snapshot& shown = result.snapshots[4];
    // An empty `line` marks the local case. Its pause is the same 2000 as for the others, so only
    // the text on the screen tells them apart.
    if (c.line.empty()) {
      EXPECT_EQ(shown.event, "pause=2000");
      EXPECT_TRUE(shown.shows("Santa Ana"));
      continue;
    }
    EXPECT_EQ(shown.event, "pause=2000") << c.entry;
    EXPECT_EQ(shown.row(7), c.line) << c.entry;
    EXPECT_EQ(result.snapshots[5].row(3), kQuestion);  // a fresh prompt
  }
}

TEST(Outcome, LocalText) {
  WorkDir dir;
  writeSettings(dir, "C", "SA");
  const RunResult result = run(dir, "241\n0\n");
  ASSERT_EQ(result.exitStatus, 0);
  ASSERT_GE(result.snapshots.size(), 6u);
  const Snapshot& local = result.snapshots[4];
  EXPECT_EQ(local.event, "pause=2000");
  EXPECT_EQ(local.row(1), " 241 is in Santa Ana");
  // Checks where the outcome leaves the cursor, which the text of the rows alone would not show.
  EXPECT_EQ(local.cursorRow, 8);
  EXPECT_EQ(local.cursorColumn, 1);
  // The prompt that follows is compared too, so anything the outcome leaves behind on the screen
  // would show.
  EXPECT_EQ(compareWithGolden("local_text", {local, result.snapshots[5]}), "");
}

TEST(Outcome, LocalGraphics) {
  WorkDir dir;
  writeSettings(dir, "E", "SA");
  WorkDir pictures;
  const RunResult result =
      run(dir, "241\n0\n", true, {{"ZONEDIAL_SNAPSHOT_DIR", pictures.path().string()}});
  ASSERT_EQ(result.exitStatus, 0);
  ASSERT_GE(result.snapshots.size(), 6u);
  const Snapshot& local = result.snapshots[4];
  EXPECT_EQ(local.event, "pause=10000");
  EXPECT_EQ(local.mode, 8);
  EXPECT_EQ(local.row(2), "  241  is in Santa Ana");
  EXPECT_EQ(local.colours(2, 3), "f0");
  // Unlike the prompt after the graphics title, which GraphicsTitle expects in "f8", this one has
  // background 0.
  const Snapshot& back = result.snapshots[5];
  EXPECT_EQ(back.mode, 0);
  EXPECT_EQ(back.colours(2, 1), "f0");  // mode 0 resets to 7 on 0, then foreground 15
  EXPECT_EQ(compareWithGolden("local_graphics", {local, back}), "");
  // 5.png belongs to snapshots[4], the outcome.
  EXPECT_EQ(compareFileWithGolden("local_graphics.png", pictures.path() / "5.png"), "");
}

// A settings file the program cannot use ends in the error report (the
// retry fails the same way), never in a crash.
TEST(Settings, EmptyConfigGivesTheReport) {
  WorkDir dir;
  dir.write("Graphics.zd2", "C\r\n");
  // A file with no bytes has no line to read, unlike a line of blanks, which OddBytesNeverCrash
  // expects to work.
  dir.write("config.zd2", "");
  const RunResult result = run(dir, "", false);
  EXPECT_EQ(result.exitStatus, 1);
  ASSERT_FALSE(result.snapshots.empty());
  // The text stops before the line number, and the check below stops before the address, so
  // neither value is fixed by this test. The report must reach both the screen and standard error.
  EXPECT_TRUE(result.last().shows("Input past end of file in line "));
  EXPECT_NE(result.standardError.find("Input past end of file in line "), std::string::npos);
  EXPECT_NE(result.standardError.find(" of module ZDIAL20  at address "), std::string::npos);
}

TEST(Settings, OddBytesNeverCrash) {
  struct Case {
    std::string name;
    std::string graphics;
    std::string config;
    int status;  // 0 runs to the prompt and ends; 1 the error report
  };
  // Ctrl-Z acts as the end of the file: alone it leaves no value and brings the report, while
  // after a value the value stands and the rest is passed over. The "binary" text is given its
  // length of 10 because it starts with a zero byte, which would otherwise end it. The "huge"
  // files hold 4 MiB in a single line and 3 MiB of line ends before the value.
  const std::vector<Case> cases = {
      {"LF only", "E\n", "SA\n", 0},
      {"quoted", "\"C\"\r\n", "\"SA\"\r\n", 0},
      {"no line end", "C", "SA", 0},
      {"Ctrl-Z only", "\x1a", "SA\r\n", 1},
      {"value then Ctrl-Z", "C\x1a", "SA\x1a junk", 0},
      {"blanks only", "   \r\n", "SA\r\n", 0},
      {"binary", std::string("\x00\xff\x01\x80\"\r\x1b[2J", 10), "\xfe\xfd\x00,", 0},
      {"huge", std::string(4 << 20, 'E'), std::string(3 << 20, '\n') + "SA", 0},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    dir.write("Graphics.zd2", c.graphics);
    dir.write("config.zd2", c.config);
    const RunResult result = run(dir, "241\n0\n", false);
    // Separates a program that hangs on its input from one that ends with the wrong status.
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.exitStatus, c.status) << c.name << ": " << result.standardError;
  }
}

// Settings an editor saved with a byte-order mark read as their values: E
// gives the graphics title, SA the home area from which 241 is local (from
// YL, where an unknown code would lead, it is not).
TEST(Settings, ByteOrderMarkIsPassedOver) {
  // The three bytes of the UTF-8 byte-order mark.
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string graphics;
    std::string config;
  };
  // The first case has no mark and shows what the others must match; the last has the mark in
  // front of a quoted value.
  const std::vector<Case> cases = {
      {"E\r\n", "SA\r\n"},
      {mark + "E\r\n", "SA\r\n"},
      {"E\r\n", mark + "SA\r\n"},
      {mark + "\"E\"\r\n", mark + "\"SA\"\r\n"},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    dir.write("Graphics.zd2", c.graphics);
    dir.write("config.zd2", c.config);
    const RunResult result = run(dir, "241\n0\n", false);
    const std::string shown = c.graphics + "/" + c.config;
    EXPECT_EQ(result.exitStatus, 0) << shown << result.standardError;
    // The title is what the screen holds just before the first prompt.
    const auto prompt = std::find_if(result.snapshots.begin(), result.snapshots.end(),
                                     [](const Snapshot& s) { return s.event == "input"; });
    // A prompt in first place would leave std::prev below nothing to step back to.
    ASSERT_NE(prompt, result.snapshots.begin()) << shown;
    ASSERT_NE(prompt, result.snapshots.end()) << shown;
    EXPECT_EQ(std::prev(prompt)->mode, 8) << shown << ": no graphics title";
    EXPECT_FALSE(std::any_of(result.snapshots.begin(), result.snapshots.end(),
                             [](const Snapshot& s) { return s.shows("not in your calling"); }))
        << shown << ": 241 not local";
  }
}

// The tune, recorded: G G G E-flat, then F F F D, after 5/6 s of silence.
TEST(Outcome, TuneIsRecorded) {
  struct Note {
    double start, seconds, hz;  // seconds: the sounding 7/8 of its length
  };
  // A short note lasts 1/6 s and a long one 2/3 s, of which 7/8 sounds: 7/8 of 1/6 is 7/48 and 7/8
  // of 2/3 is 7/12.
  constexpr double kEighth = 7.0 / 48, kHalf = 7.0 / 12;
  // Starts follow from the full lengths: 5/6, 1, 7/6 and 4/3 are 1/6 apart. The long note from 4/3
  // ends at 2, and 2/9 s of silence come before the second phrase.
  const std::vector<Note> notes = {
      {5.0 / 6, kEighth, 392.00},     {1.0, kEighth, 392.00},
      {7.0 / 6, kEighth, 392.00},     {4.0 / 3, kHalf, 311.13},
      {2 + 2.0 / 9, kEighth, 349.23}, {2 + 7.0 / 18, kEighth, 349.23},
      {2 + 5.0 / 9, kEighth, 349.23}, {2 + 13.0 / 18, kHalf, 293.66},
  };
  // The text and the graphics outcome must play the same tune at the same times.
  for (std::string display : {"C", "E"}) {
    WorkDir dir;
    writeSettings(dir, display, "SA");
    const fs::path wav = dir.path() / "tune.wav";
    const RunResult result = run(dir, "241\n0\n", false,
                                 {{"ZONEDIAL_AUDIO", "on"}, {"ZONEDIAL_AUDIO_FILE", wav.string()}});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const auto bytes = platform::testing::readBytes(wav.string());
    ASSERT_GT(bytes.size(), 44u) << display;
    // Bytes 24 to 27 of a WAV header hold the sample rate, lowest byte first; the samples are read
    // from byte 44 on.
    const int rate = static_cast<int>(platform::testing::little(bytes, 24, 4));
    const auto pcm = platform::testing::samplesOf(bytes, 44);
    const auto segments = platform::testing::soundingSegments(pcm, rate);
    // Must end the test on a difference, since the loop indexes `segments` by the number of notes.
    ASSERT_EQ(segments.size(), notes.size()) << display;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_NEAR(segments[i].startSeconds, notes[i].start, 0.01) << display << " note " << i;
      EXPECT_NEAR(segments[i].seconds, notes[i].seconds, 0.01) << display << " note " << i;
      // 2 percent of 392 Hz is 7.84 Hz, well under a semitone (about 6 percent), so a neighbouring
      // note would fail.
      EXPECT_NEAR(segments[i].frequencyHz, notes[i].hz, notes[i].hz * 0.02) << display << " " << i;
    }
  }
}

// The hand-over to the setup program beside zonedial: when the exec fails
// the loader's two lines go to standard error and the status is 255.
TEST(HandOver, FailedExecReport) {
  struct Case {
    std::string setup;  // the bytes of zonedial-setup, made executable
    std::string report;
  };
  // The first file is in no format the system can run; the second is a script whose interpreter
  // does not exist. The two kinds of failure have to give different reports.
  const std::vector<Case> cases = {
      {"not a program\n", "\nrun-time error R6006\n- bad format on exec\n"},
      {"#!/nonexistent/interpreter\n", "\nrun-time error R6007\n- bad environment on exec\n"},
  };
  for (const Case& c : cases) {
    WorkDir bin;
    // The program is copied into a directory of its own, so the setup program it finds beside
    // itself is the one this test writes.
    fs::copy_file(builtProgram(), bin.path() / "zonedial");
    bin.writeExecutable("zonedial-setup", c.setup);
    WorkDir dir;
    writeSettings(dir, "C", "SA");
    RunOptions options;
    options.program = bin.path() / "zonedial";
    // 99 opens the option menu, and R there starts the hand-over.
    const RunResult result = runBuiltProgram(dir, "99\nR\n", options);
    EXPECT_EQ(result.exitStatus, 255) << c.setup;
    EXPECT_EQ(result.standardError, c.report) << c.setup;
    ASSERT_FALSE(result.snapshots.empty());
    // The interface must still close with its last snapshot when the exec fails.
    EXPECT_EQ(result.last().event, "end");
  }
}

TEST(HandOver, ExecsTheSetupProgramBeside) {
  WorkDir bin;
  fs::copy_file(builtProgram(), bin.path() / "zonedial");
  // The script prints its working directory, which shows that the setup program starts where the
  // settings are and not in `bin`, where the program files lie.
  bin.writeExecutable("zonedial-setup", "#!/bin/sh\necho \"setup in $(pwd)\"\n");
  WorkDir dir;
  writeSettings(dir, "C", "SA");
  RunOptions options;
  options.program = bin.path() / "zonedial";
  const RunResult result = runBuiltProgram(dir, "99\nR\n", options);
  EXPECT_EQ(result.exitStatus, 0);
  // `trailing` has to hold the script's line and nothing else.
  EXPECT_EQ(result.trailing, "setup in " + dir.path().string() + "\n");
}

struct CommandOutcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The built zonedial with `arguments` and the `environment` assignments, input
// from /dev/null, output to `output` (by default a file that is read back).
CommandOutcome runCommand(const std::string& environment, const std::string& arguments,
                          const std::string& output = "") {
  // Holds only the captured output; the command does not change directory, so the program runs
  // where the test itself does.
  WorkDir dir;
  const std::string out = output.empty() ? (dir.path() / "out").string() : output;
  // The two variables are removed first, so that values from the tester's own shell cannot change
  // a case, and `environment` then sets what the case needs. The text goes to the shell unquoted,
  // so blanks separate the arguments.
  const std::string command = "env -u ZONEDIAL_INTERFACE -u ZONEDIAL_COUNT_US " + environment +
                              " " + builtProgram().string() + " " + arguments + " </dev/null >" +
                              out + " 2>" + (dir.path() / "err").string();
  const int status = std::system(command.c_str());
  // A command that did not exit normally gives -1, which matches none of the expected statuses.
  // When `output` names another target there is no "out" file to read, and `out` is empty.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.read("out").value_or(""),
          dir.read("err").value_or("")};
}

// The program takes no arguments but these, and no setting of the environment
// it does not understand; anything else is refused before the screen is
// touched, with one line that says what and one that points to --help.
TEST(CommandLine, OnlyItsOwnOptionsAndSettings) {
  struct Case {
    std::string environment;
    std::string arguments;
    int status;
    std::string output;  // the start of standard output
    std::string error;   // all of standard error
  };
  const std::string hint = "Try 'zonedial --help'.\n";
  // Refusals give status 2. In the last case --version is answered although the interface named in
  // the environment is unknown, so that setting is not held against it.
  const std::vector<Case> cases = {
      {"", "--version", 0, "zonedial 2.0.0\n", ""},
      {"", "--help", 0, "Usage: zonedial [--interface terminal|window|teletype|headless]", ""},
      {"", "--bogus", 2, "", "zonedial: unknown argument '--bogus'\n" + hint},
      {"", "--interface gui", 2, "", "zonedial: unknown interface 'gui'\n" + hint},
      {"", "config.zd2", 2, "", "zonedial: unknown argument 'config.zd2'\n" + hint},
      {"", "--directory", 2, "", "zonedial: --directory needs a directory\n" + hint},
      {"", "--json", 2, "", "zonedial: --json and --home go with --check or --list\n" + hint},
      {"ZONEDIAL_INTERFACE=bogus", "", 2, "",
       "zonedial: unknown interface 'bogus' in ZONEDIAL_INTERFACE\n" + hint},
      {"ZONEDIAL_COUNT_US=-3", "--interface headless", 2, "",
       "zonedial: ZONEDIAL_COUNT_US '-3' is not a whole number of microseconds\n" + hint},
      {"ZONEDIAL_COUNT_US=fast", "", 2, "",
       "zonedial: ZONEDIAL_COUNT_US 'fast' is not a whole number of microseconds\n" + hint},
      {"ZONEDIAL_INTERFACE=bogus", "--version", 0, "zonedial 2.0.0\n", ""},
  };
  for (const Case& c : cases) {
    const CommandOutcome result = runCommand(c.environment, c.arguments);
    const std::string what = c.environment + " " + c.arguments;
    EXPECT_EQ(result.status, c.status) << what;
    EXPECT_EQ(result.out.substr(0, c.output.size()), c.output) << what;
    // An empty expected text agrees with the start of anything, so for refusals this checks that
    // standard output stayed empty.
    if (c.output.empty()) {
      EXPECT_EQ(result.out, "") << what;
    }
    EXPECT_EQ(result.err, c.error) << what;
  }
}

// Help and version that cannot be written are an error, not a success.
TEST(CommandLine, OutputThatCannotBeWrittenIsAnError) {
  for (const std::string arguments : {"--help", "--version"}) {
    // Writing to /dev/full fails as on a full disk, which makes the error appear without filling
    // one.
    const CommandOutcome result = runCommand("", arguments, "/dev/full");
    // Status 1 keeps a failed write apart from the 2 of a refused command line.
    EXPECT_EQ(result.status, 1) << arguments;
    EXPECT_EQ(result.err, "zonedial: write error: No space left on device\n") << arguments;
  }
}

}  // namespace
}  // namespace zonedial::e2e
