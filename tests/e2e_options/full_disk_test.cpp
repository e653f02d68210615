// A full disk for real: the program runs under a file-size limit (with
// SIGXFSZ ignored, a write past it fails with EFBIG, as on a full disk).
// Whatever a file held before stays, every line entered before the failure
// is kept whole, and the failure ends with the "Disk full" report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

constexpr int kLimitBytes = 1024;  // ulimit -f 1: one KiB per file

// The built zonedial under a file-size limit of `ZD_LIMIT_KIB` KiB. Only the
// program is limited: its snapshots go through a pipe to the file the
// harness reads.
std::filesystem::path limitedProgram(const WorkDir& bin) {
  bin.writeExecutable(
      "limited",
      "#!/bin/bash\n"
      "set -o pipefail\n"
      "( ulimit -f \"$ZD_LIMIT_KIB\" && trap '' XFSZ && exec \"$ZD_PROGRAM\" ) | cat\n");
  return bin.path() / "limited";
}

RunResult runLimited(const WorkDir& dir, const std::string& keys, int limitKib) {
  WorkDir bin;
  RunOptions options;
  options.program = limitedProgram(bin);
  options.environment = {{"ZD_PROGRAM", builtProgram().string()},
                         {"ZD_LIMIT_KIB", std::to_string(limitKib)}};
  options.timeoutSeconds = 20;
  return runBuiltProgram(dir, keys, options);
}

// One typed line as the notepad stores it: the text in quotes, CR LF.
std::string stored(const std::string& text) {
  return "\"" + text + "\"\r\n";
}

std::vector<std::string> typedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    lines.push_back("line " + std::to_string(100 + i) + " " + std::string(91, 'x'));  // 100 chars
  }
  return lines;
}

std::vector<std::string> names(const WorkDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void expectDiskFullReport(const RunResult& run, const std::string& what) {
  EXPECT_FALSE(run.timedOut) << what;
  ASSERT_FALSE(run.snapshots.empty()) << what;
  EXPECT_TRUE(run.last().shows("Disk full in line ")) << what;
  EXPECT_EQ(run.exitStatus, 1) << what;
}

TEST(FullDisk, WriteAndAddKeepWhatWasThereAndEveryWholeLine) {
  const std::string old = stored("the old message, one") + stored("the old message, two");
  const auto lines = typedLines(12);
  std::string typed;
  for (const auto& line : lines) typed += line + "\n";
  typed += "END\n4\nQ\n";
  const struct {
    const char* what;
    const char* choice;  // with what follows the name before the lines
    int limitKib;
    std::size_t linesKept;  // from the start of `lines`
    bool oldKept;
  } cases[] = {
      // 0 KiB: not one byte can be written, so the first line already fails.
      {"write, full at the first line", "1\nMSG\n", 0, 0, true},
      {"add, full at the first line", "5\nMSG\n\n", 0, 0, true},
      // 1 KiB: 104 bytes a line.
      {"write, full at the tenth line", "1\nMSG\n", 1, kLimitBytes / 104, false},
      {"add, full within a line", "5\nMSG\n\n", 1, (kLimitBytes - old.size()) / 104, true},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    dir.writeSettings();
    dir.write("MSG", old);
    const auto run =
        runLimited(dir, std::string(kToOptions) + "N\n" + c.choice + typed, c.limitKib);
    expectDiskFullReport(run, c.what);
    std::string expected = c.oldKept ? old : "";
    for (std::size_t i = 0; i < c.linesKept; ++i) expected += stored(lines[i]);
    EXPECT_EQ(dir.read("MSG"), expected) << c.what;
    EXPECT_EQ(names(dir), (std::vector<std::string>{"Graphics.zd2", "MSG", "config.zd2"}))
        << c.what << ": nothing beside the message";
  }
}

// A settings file written from the apology's notepad on a full disk is not
// left empty: the next start finds it missing and offers the notepad again.
TEST(FullDisk, ASettingsFileThatCouldNotBeWrittenIsOfferedAgainAtTheNextStart) {
  WorkDir dir;
  dir.write("config.zd2", "SA\r\n");
  const std::string keys = "\n1\nGraphics.zd2\nC\nEND\n4\n";
  const auto full = runLimited(dir, keys, 0);
  expectDiskFullReport(full, "on the full disk");
  EXPECT_EQ(dir.read("Graphics.zd2"), std::nullopt);
  EXPECT_EQ(names(dir), (std::vector<std::string>{"config.zd2"}));

  const auto next = runBuiltProgram(dir, keys + "0\n");
  ASSERT_FALSE(next.snapshots.empty());
  EXPECT_TRUE(next.snapshots.front().shows("I'm sorry, that file does not exist."));
  EXPECT_EQ(dir.read("Graphics.zd2"), stored("C"));
  EXPECT_TRUE(next.find("GREATER BRISAVALE EDITION") != nullptr);
  EXPECT_EQ(next.exitStatus, 0);
}

}  // namespace
}  // namespace zonedial::e2e
