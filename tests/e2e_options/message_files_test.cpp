// Message files of any content read by the notepad: none may crash or hang
// the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

std::string everyByte() {
  std::string bytes;
  for (int round = 0; round < 16; ++round) {
    for (int b = 0; b < 256; ++b) {
      if (b != 26) bytes += static_cast<char>(b);  // Ctrl-Z would end the data at once
    }
  }
  return bytes;
}

std::string manyLines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "line number " + std::to_string(i) + ", and more\r\n";
  return bytes;
}

struct Hostile {
  std::string name;
  std::string bytes;
  bool shown;  // false: the file ends in blanks, an error report follows
};

TEST(MessageFiles, AnyContentIsShownOrEndsWithTheReportButNeverCrashes) {
  const std::vector<Hostile> files = {
      {"every byte", everyByte(), true},
      {"many lines", manyLines(100000), true},
      {"one huge item", std::string(3'000'000, 'x'), true},
      {"one huge quoted item", std::string(1, '"').append(1'000'000, 'q'), true},
      {"lf only", std::string(20000, '\n') + "z", true},
      {"only commas", std::string(5000, ','), true},
      {"only quotes", std::string(5001, '"'), true},
      {"ctrl-z first", std::string("\x1a").append(manyLines(10)), true},
      {"blanks after the last line end", "\"a\"\r\n   ", false},
      {"only blanks", "     ", false},
  };
  for (const auto& file : files) {
    WorkDir dir;
    dir.writeSettings();
    dir.write("M", file.bytes);
    // Keys for the five pauses, ENTER to continue, quit the notepad and the menu.
    const auto run = runBuiltProgram(dir, std::string(kToOptions) + "N\n2\nM\nkkkkk\n4\nQ\n");
    EXPECT_FALSE(run.timedOut) << file.name;
    ASSERT_FALSE(run.snapshots.empty()) << file.name;
    if (file.shown) {
      EXPECT_EQ(run.exitStatus, 0) << file.name;
      EXPECT_TRUE(run.last().shows("Thank you for using ZONEDIAL 2.0")) << file.name;
    } else {
      EXPECT_EQ(run.exitStatus, 1) << file.name;
      EXPECT_TRUE(run.last().shows("Input past end of file in line ")) << file.name;
    }
  }
}

// A message of one 5 MB line is read in bounded memory, yet leaves the screen
// exactly as the whole line would: its last characters in their columns.
TEST(MessageFiles, AHugeLineLeavesTheScreenTheWholeLineWould) {
  constexpr std::size_t kLength = 5'000'037;  // not a whole number of rows
  constexpr std::string_view kSigns =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string line;
  for (std::size_t i = 0; i < kLength; ++i) line += kSigns[(i * 7 + i / 97) % kSigns.size()];
  WorkDir dir;
  dir.writeSettings();
  dir.write("M", line + "\r\n");
  const auto run = runBuiltProgram(dir, std::string(kToOptions) + "N\n2\nM\n\n4\nQ\n");
  ASSERT_EQ(run.exitStatus, 0);
  const Snapshot* after = run.find("Press ENTER to continue");
  ASSERT_NE(after, nullptr);
  int prompt = 25;
  while (prompt > 1 && after->row(prompt).find("Press ENTER") == std::string::npos) --prompt;
  // Above the prompt two blank lines, and above them the line's last rows,
  // 80 characters each from column 1, the last one shorter.
  const int last = prompt - 3;
  ASSERT_GT(last, 1);
  const std::size_t lastStart = (kLength - 1) / 80 * 80;
  for (int row = 1; row <= last; ++row) {
    const std::size_t start = lastStart - 80 * static_cast<std::size_t>(last - row);
    EXPECT_EQ(after->row(row), line.substr(start, 80)) << "row " << row;
  }
}

}  // namespace
}  // namespace zonedial::e2e
