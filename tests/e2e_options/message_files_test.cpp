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
    const auto run = runZonedial(dir, std::string(kToOptions) + "N\n2\nM\nkkkkk\n4\nQ\n");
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

}  // namespace
}  // namespace zonedial::e2e
