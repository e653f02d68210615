// The built zonedial-setup, run as a user or a script runs it: in a scratch
// directory, keys on standard input, snapshots on standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings/scratch_files_test_support.h"

namespace {

namespace fs = std::filesystem;

using zonedial::setup::scratch::bytesOf;
using zonedial::setup::scratch::putBytes;

// Drives the program as a separate process: a test puts settings files in the work directory,
// calls run(), then checks the Outcome and the files left behind. Runs within one test share the
// scratch directory, so files from an earlier run are still there for the next, while the captured
// input and errors are replaced each time. Dialogue tests cut standard output into screens with
// snapshot() and search them with shows(). The constant here is the line that closes a usage
// error, newline included, so it can be matched at the very end of standard error.
const std::string kHint = "Try 'zonedial-setup --help'.\n";

// The status stays -1 unless the shell that ran the command exited normally, so -1 cannot be
// mistaken for an exit code.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A copy of the program in DIR/bin beside a stand-in zonedial that notes how
// it was started, so the hand-over can be seen without running the program.
class SetupProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = zonedial::setup::scratch::scratchDirectory("zd_setup");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "work");
    fs::copy_file(fs::path(ZONEDIAL_BINARY_DIR) / "zonedial-setup", dir_ / "bin/zonedial-setup");
    // The script writes started.txt to its working directory, which is how it turns up in work().
    // Status 7 differs from the 0, 1 and 2 these tests expect of setup itself, so seeing 7 means
    // the script ran last.
    putBytes(dir_ / "bin/zonedial", "#!/bin/sh\necho \"started $*\" > started.txt\nexit 7\n");
    // The script has to be executable before setup can start it.
    fs::permissions(dir_ / "bin/zonedial", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `environment`: assignments for the program; `output`: where its standard output goes.
  Outcome run(const std::string& args, std::string_view input = "",
              const std::string& environment = "", const std::string& output = "../out") {
    // Keys go through a file, so the program meets end of input right after the last one; with the
    // default empty string that is at the first read.
    putBytes(dir_ / "input", input);
    // ZONEDIAL_INTERFACE is removed first so that the caller's own setting cannot leak in; an
    // assignment in `environment` comes later on env's command line and still takes effect. The
    // shell splits `args` and `environment` unquoted, so values with spaces need their own quotes.
    // Relative paths, `output` included, are resolved from work().
    const std::string command = "cd '" + work().string() + "' && env -u ZONEDIAL_INTERFACE " +
                                environment + " '" + (dir_ / "bin/zonedial-setup").string() + "' " +
                                args + " < ../input > " + output + " 2> ../err";
    const int status = std::system(command.c_str());
    // `out` is read from the default output file; when `output` names another place, this run has
    // not written that file and the field says nothing about it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, bytesOf(dir_ / "out"),
            bytesOf(dir_ / "err")};
  }

  // Apart from bin and from the captured streams, so what appears here comes from the test or from
  // the program it ran.
  fs::path work() const { return dir_ / "work"; }
  std::string file(std::string_view name) const { return bytesOf(work() / name); }
  bool exists(std::string_view name) const { return fs::exists(work() / name); }

  fs::path dir_;
};

// Snapshot `n` (from 1) of the output: its header and 25 rows.
std::vector<std::string> snapshot(const std::string& out, int n) {
  std::istringstream lines(out);
  std::vector<std::string> rows;
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counting before comparing puts the header itself at index 0 of its snapshot. Lines before
    // the first header are dropped, the last snapshot runs to the end of the output, and a number
    // past the last one gives an empty vector.
    if (line.starts_with("=== ")) ++seen;
    if (seen == n) rows.push_back(line);
  }
  return rows;
}

// The text must lie within one row; a phrase broken over two rows is not found.
bool shows(const std::vector<std::string>& rows, std::string_view text) {
  for (const auto& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SetupProgramTest, FromTheCommandLineItWritesBothFilesAndStartsNothing) {
  // The lower-case code is accepted but stored in capitals, as the check of config.zd2 shows.
  const Outcome result = run("--display E --home sa");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(file("config.zd2"), "SA\r\n");
  EXPECT_FALSE(exists("started.txt"));
}

// The working directory is chosen as zonedial chooses it, so the two meet.
TEST_F(SetupProgramTest, DirectoryOptionsChooseWhereTheFilesGo) {
  fs::create_directories(dir_ / "other");
  // The path is relative to work(), so it names the directory just made; one option takes its
  // value after a space, another after an equals sign.
  const Outcome given = run("--directory ../other --display c --home=gg");
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(bytesOf(dir_ / "other/config.zd2"), "GG\r\n");
  EXPECT_FALSE(exists("config.zd2"));
  // The test never makes `own`, so the files can only be there if the run created the directory.
  const Outcome home = run("--home-directory --display E --home t", "",
                           "ZONEDIAL_HOME='" + (dir_ / "own").string() + "'");
  EXPECT_EQ(home.status, 0) << home.err;
  EXPECT_EQ(bytesOf(dir_ / "own/Graphics.zd2"), "E\r\n");
  EXPECT_EQ(bytesOf(dir_ / "own/config.zd2"), "T\r\n");
  const Outcome missing = run("--directory=../none --display C --home SA");
  EXPECT_EQ(missing.status, 2);
  // Only the start is compared, because the reason after the colon is left open.
  EXPECT_TRUE(missing.err.starts_with("zonedial-setup: cannot enter '../none': ")) << missing.err;
  const Outcome both = run("--directory .. --home-directory");
  EXPECT_EQ(both.status, 2);
  EXPECT_TRUE(both.err.ends_with(kHint)) << both.err;
}

TEST_F(SetupProgramTest, RefusedValuesChangeNoFile) {
  // An existing setting shows that a refusal leaves old contents alone; the absent config.zd2
  // shows that it creates nothing either.
  putBytes(work() / "Graphics.zd2", "C\r\n");
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--display X --home SA", "zonedial-setup: unknown display type 'X' (one of: C E)\n"},
      {"--display C --home Q", "zonedial-setup: unknown home area 'Q'"},
      {"--display C", "zonedial-setup: --display and --home go together\n"},
      {"--frobnicate", "zonedial-setup: unknown argument '--frobnicate'\n"},
  };
  for (const Case& c : cases) {
    const Outcome result = run(c.args);
    EXPECT_EQ(result.status, 2) << c.args;
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    // One line that says what, one that points to the help, nothing more.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - kHint.size() - 1) << result.err;
    // Together with the newline position above, this fixes the message at two lines. For
    // '--frobnicate' the first line is 48 bytes and the hint 29, so the first newline must be at
    // 77 - 29 - 1 = 47.
    EXPECT_TRUE(result.err.ends_with(kHint)) << result.err;
    EXPECT_EQ(file("Graphics.zd2"), "C\r\n");
    EXPECT_FALSE(exists("config.zd2"));
  }
}

// The dialogue refuses a setting of the environment it does not understand,
// as zonedial does, before it asks anything or starts anything.
TEST_F(SetupProgramTest, SettingsOfTheEnvironmentMustBeUnderstood) {
  struct Case {
    std::string environment;
    std::string message;
  };
  const Case cases[] = {
      {"ZONEDIAL_INTERFACE=bogus",
       "zonedial-setup: unknown interface 'bogus' in ZONEDIAL_INTERFACE\n"},
      {"ZONEDIAL_COUNT_US=12x",
       "zonedial-setup: ZONEDIAL_COUNT_US '12x' is not a whole number of microseconds\n"},
  };
  for (const Case& c : cases) {
    // Valid answers are waiting on standard input, so a program that overlooked the bad setting
    // could go on with the dialogue, and the empty output below would no longer hold.
    const Outcome result = run("", "E\nSA\n", c.environment);
    EXPECT_EQ(result.status, 2) << c.environment;
    EXPECT_EQ(result.err, c.message + kHint) << c.environment;
    EXPECT_EQ(result.out, "") << c.environment;
    EXPECT_FALSE(exists("Graphics.zd2"));
    EXPECT_FALSE(exists("started.txt"));
  }
}

TEST_F(SetupProgramTest, HelpAndVersion) {
  const Outcome help = run("--help");
  EXPECT_TRUE(help.out.starts_with("Usage: zonedial-setup")) << help.out;
  EXPECT_NE(help.out.find("  -h, --help "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\nExit status: "), std::string::npos) << help.out;
  EXPECT_EQ(run("-h").out, help.out);
  const std::string version = run("--version").out;
  EXPECT_TRUE(version.starts_with("zonedial-setup 2.0.0\nCopyright (c) 2026 ")) << version;
  EXPECT_NE(version.find("License MIT"), std::string::npos) << version;
  EXPECT_NE(version.find("NO WARRANTY"), std::string::npos) << version;
  EXPECT_EQ(run("--version").status, 0);
}

// Help and version that cannot be written are an error, not a success.
TEST_F(SetupProgramTest, OutputThatCannotBeWrittenIsAnError) {
  for (const std::string args : {"--help", "--version"}) {
    // Every write to /dev/full fails for lack of space. Buffered output may meet that failure only
    // when it is flushed, so the program has to check after the flush to report it.
    const Outcome result = run(args, "", "", "/dev/full");
    EXPECT_EQ(result.status, 1) << args;
    EXPECT_EQ(result.err, "zonedial-setup: write error: No space left on device\n") << args;
  }
}

TEST_F(SetupProgramTest, TheDialogueShowsTheValuesNowSetSavesAndStartsZonedial) {
  putBytes(work() / "Graphics.zd2", "C\r\n");
  // The quotation marks are part of the file; the first screen must show the bare code SA, and
  // saving replaces the value with an unquoted one.
  putBytes(work() / "config.zd2", "\"SA\"\r\n");
  // Lower-case answers count: e and nb are saved as E and NB, and Y confirms them.
  const Outcome result = run("--interface headless", "e\nnb\nY\n");
  EXPECT_EQ(result.status, 7) << result.err;  // the stand-in's: setup handed the process over
  // The options given to setup reach zonedial unchanged.
  EXPECT_EQ(file("started.txt"), "started --interface headless\n");
  EXPECT_EQ(file("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(file("config.zd2"), "NB\r\n");

  const auto first = snapshot(result.out, 1);
  // Fatal on failure, since the next lines index into the rows: one header and 25 rows make 26.
  ASSERT_EQ(first.size(), 26u) << result.out;
  EXPECT_TRUE(first[0].starts_with("=== 1 input mode=0"));
  EXPECT_EQ(first[1], "                              ZONEDIAL 2.0 Setup");
  EXPECT_TRUE(shows(first, "Display type now set: C (colour text)"));
  EXPECT_TRUE(shows(first, "Home area now set:    SA (Santa Ana)"));
  EXPECT_TRUE(shows(first, "   E   graphics"));
  EXPECT_TRUE(shows(first, "Display type, C or E (RETURN keeps C)?"));

  const auto second = snapshot(result.out, 2);
  // The first answer is carried to the second screen, while the home area on offer is still the
  // one from the file.
  EXPECT_TRUE(shows(second, "Display type: E (graphics)"));
  EXPECT_TRUE(
      shows(second, "   A   Anaheim               GG  Garden Grove          SA  Santa Ana"));
  EXPECT_TRUE(shows(second, "   F   Fullerton             P   Placentia"));
  EXPECT_TRUE(shows(second, "Home area code (RETURN keeps SA)?"));

  const auto third = snapshot(result.out, 3);
  EXPECT_TRUE(shows(third, "Home area:    NB (Newport Beach)"));
}

TEST_F(SetupProgramTest, RefusedAnswersAreAskedAgainAndReturnKeepsTheValue) {
  putBytes(work() / "Graphics.zd2", "E\r\n");
  putBytes(work() / "config.zd2", "T\r\n");
  // In order: x is refused, RETURN keeps E, ZZ is refused, RETURN keeps T, maybe is refused, and q
  // leaves without starting zonedial.
  const Outcome result = run("--interface headless", "x\n\nZZ\n\nmaybe\nq\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(exists("started.txt"));
  EXPECT_EQ(file("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(file("config.zd2"), "T\r\n");
  EXPECT_NE(result.out.find("Please type C or E."), std::string::npos);
  EXPECT_NE(result.out.find("Please type one of the codes listed above."), std::string::npos);
  EXPECT_NE(result.out.find("Please type Y, N or Q."), std::string::npos);
  EXPECT_NE(result.out.find("Home area:    T (Trabuco)"), std::string::npos);
}

TEST_F(SetupProgramTest, WithoutSettingsEveryAnswerIsNeededAndNStartsAgain) {
  putBytes(work() / "config.zd2", "sa\r\n");  // not one of the codes as it stands
  // The first RETURN has no value to keep, so the display type is asked again; C and T follow, and
  // n goes back to the start. In the second round E replaces C, and RETURN keeps T, the answer of
  // the first round, not the unusable value in the file.
  const Outcome result = run("--interface headless", "\nC\nT\nn\nE\n\ny\n");
  EXPECT_EQ(result.status, 7) << result.err;
  EXPECT_EQ(file("Graphics.zd2"), "E\r\n");
  EXPECT_EQ(file("config.zd2"), "T\r\n");
  const auto first = snapshot(result.out, 1);
  EXPECT_TRUE(shows(first, "Display type now set: not set"));
  EXPECT_TRUE(shows(first, "Home area now set:    \"sa\", which is not one of the choices"));
  // With nothing valid set, the prompt leaves out its offer to keep a value.
  EXPECT_TRUE(shows(first, "Display type, C or E?"));
}

TEST_F(SetupProgramTest, InputEndingMidwayWritesNothing) {
  const Outcome result = run("--interface headless", "C\n");
  EXPECT_EQ(result.status, 0);
  // The display type had been answered, yet no file appears: an answer alone is not saved while
  // the dialogue is unfinished.
  EXPECT_FALSE(exists("Graphics.zd2"));
  EXPECT_FALSE(exists("started.txt"));
  EXPECT_NE(result.out.find("*Break*"), std::string::npos);
}

}  // namespace
