// Settings and message files that are no regular files (a FIFO, a socket, a
// directory, a device): refused at once with "Path/File access error" and
// the error report, never waited on or read without end.
#include "platform/files/testing/special_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

constexpr std::string_view kRefused = "Path/File access error in line ";
constexpr int kSecondsAllowed = 10;

void expectRefusedAtOnce(const RunResult& run, const std::string& what) {
  EXPECT_FALSE(run.timedOut) << what;
  ASSERT_FALSE(run.snapshots.empty()) << what;
  EXPECT_EQ(run.last().event, "end") << what;
  EXPECT_TRUE(run.last().shows(kRefused)) << what << ": " << run.last().row(run.last().cursorRow);
  EXPECT_NE(run.standardError.find(kRefused), std::string::npos) << what;
  EXPECT_EQ(run.exitStatus, 1) << what;
}

TEST(SpecialFiles, ASettingsFileThatIsNoRegularFileIsRefusedAtStartUp) {
  for (const char* name : {"Graphics.zd2", "config.zd2"}) {
    for (const std::string_view kind : platform::testing::kSpecialKinds) {
      const std::string what = std::string(name) + " as a " + std::string(kind);
      WorkDir dir;
      dir.writeSettings();
      std::filesystem::remove(dir.path() / name);
      ASSERT_TRUE(platform::testing::makeSpecialFile(dir.path() / name, kind)) << what;
      RunOptions options;
      options.timeoutSeconds = kSecondsAllowed;
      const auto run = runBuiltProgram(dir, "241\n0\n", options);
      expectRefusedAtOnce(run, what);
      // Not a missing file: no apology, no notepad.
      EXPECT_EQ(run.find("I'm sorry, that file does not exist."), nullptr) << what;
    }
  }
}

TEST(SpecialFiles, AMessageFileThatIsNoRegularFileIsRefusedInEveryNotepadChoice) {
  const struct {
    const char* what;
    const char* choice;
    const char* after;  // keys after the file name, were it opened
  } choices[] = {
      {"write", "1", "a line\nEND\n4\nQ\n"},
      {"read", "2", "\n\n4\nQ\n"},
      {"add", "5", "\n\na line\nEND\n4\nQ\n"},
  };
  for (const std::string_view kind : platform::testing::kSpecialKinds) {
    for (const auto& choice : choices) {
      const std::string what = std::string(choice.what) + " of a " + std::string(kind);
      WorkDir dir;
      dir.writeSettings();
      ASSERT_TRUE(platform::testing::makeSpecialFile(dir.path() / "SPECIAL", kind)) << what;
      RunOptions options;
      options.timeoutSeconds = kSecondsAllowed;
      const auto run = runBuiltProgram(
          dir, std::string(kToOptions) + "N\n" + choice.choice + "\nSPECIAL\n" + choice.after,
          options);
      expectRefusedAtOnce(run, what);
      EXPECT_EQ(std::filesystem::is_fifo(dir.path() / "SPECIAL"), kind == "fifo") << what;
      EXPECT_EQ(std::filesystem::is_symlink(dir.path() / "SPECIAL"), kind == "device") << what;
    }
  }
}

}  // namespace
}  // namespace zonedial::e2e
