/*
 * Checks where the program's own directory is placed, how the directory options leave the command
 * line, and what entering a directory does on disk. The first two are plain tables of cases. The
 * rest share a fixture that really changes the process's working directory, inside a scratch
 * directory of its own, and so must put it back after each test. Files are then read by relative
 * name, which shows at the same time that the right directory was entered.
 */
#include "launch/working_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "launch/session_options.h"

namespace zonedial {
namespace {

namespace fs = std::filesystem;

// The lookup owns the map, so the pointers it returns stay valid as long as the lookup itself. A
// name that is not in the map gives null, as for an unset variable, while an empty value stays
// distinct from that.
EnvironmentLookup environmentOf(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : found->second.c_str();
  };
}

// A relative XDG_DATA_HOME is ignored, but a relative ZONEDIAL_HOME is taken as it stands: "here"
// stays "here". An empty value of either falls through to the next choice.
TEST(HomeDirectory, ChosenLikeTheRunScript) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{{"HOME", "/h"}}, "/h/.local/share/zonedial"},
      {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/d/zonedial"},
      {{{"HOME", "/h"}, {"XDG_DATA_HOME", "relative"}}, "/h/.local/share/zonedial"},
      {{{"HOME", "/h"}, {"XDG_DATA_HOME", ""}}, "/h/.local/share/zonedial"},
      {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"ZONEDIAL_HOME", "/z"}}, "/z"},
      {{{"HOME", "/h"}, {"ZONEDIAL_HOME", "here"}}, "here"},
      {{{"HOME", "/h"}, {"ZONEDIAL_HOME", ""}}, "/h/.local/share/zonedial"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(homeDirectory(environmentOf(c.environment)), c.expected) << c.expected;
  }
}

TEST(DirectoryOptions, TakenOutOfTheCommandLine) {
  using Kind = WorkingDirectoryChoice::Kind;
  struct Case {
    std::vector<const char*> argv;
    Kind kind;
    std::string given;
    std::vector<std::string> rest;
    bool refused;
  };
  const std::vector<Case> cases = {
      {{"zonedial"}, Kind::current, "", {}, false},
      {{"zonedial", "--directory", "d", "--version"}, Kind::given, "d", {"--version"}, false},
      {{"zonedial", "--check", "241", "--directory=x y"},
       Kind::given,
       "x y",
       {"--check", "241"},
       false},
      {{"zonedial", "--home-directory", "--interface", "window"},
       Kind::home,
       "",
       {"--interface", "window"},
       false},
      {{"zonedial", "--directory"}, Kind::given, "", {}, true},
      {{"zonedial", "--directory="}, Kind::given, "", {}, true},
      {{"zonedial", "--directory", "a", "--home-directory"}, Kind::given, "a", {}, true},
      {{"zonedial", "--home-directory", "--home-directory"}, Kind::home, "", {}, true},
  };
  for (const Case& c : cases) {
    // The program's full table is used, so options that are not taken here, such as --interface
    // with its value, are split properly and have to come through in their order.
    const auto choice =
        takeDirectoryOptions(static_cast<int>(c.argv.size()), c.argv.data(), kZonedialOptions);
    const std::string shown = c.argv.size() > 1 ? c.argv[1] : "(none)";
    EXPECT_EQ(!choice.complaint.empty(), c.refused) << shown;
    // After a refusal only the complaint counts. The kind, text and remaining arguments in those
    // rows are not compared.
    if (c.refused) continue;
    EXPECT_EQ(choice.kind, c.kind) << shown;
    EXPECT_EQ(choice.given, c.given) << shown;
    // Converted to strings because comparing vectors of char pointers would compare addresses.
    // Skipping the first element relies on argv[0] having been kept.
    const std::vector<std::string> rest(choice.arguments.begin() + 1, choice.arguments.end());
    EXPECT_EQ(rest, c.rest) << shown;
    EXPECT_STREQ(choice.arguments.front(), "zonedial");
  }
}

// Binary mode keeps the "\r\n" endings exact. A file that cannot be opened gives an empty text, so
// the comparison with the expected bytes fails.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Enters directories for real, and goes back where it started.
class EnterDirectory : public ::testing::Test {
 protected:
  // The starting directory is recorded before a test can leave it. The process number in the name
  // keeps test processes that run at the same time apart.
  void SetUp() override {
    started_ = fs::current_path();
    scratch_ = fs::temp_directory_path() / ("zd_workdir_" + std::to_string(::getpid()));
    fs::create_directories(scratch_);
  }
  // The process has to leave the scratch directory before it is removed. Otherwise it would stand
  // in a deleted directory, and the next SetUp could not read its current path.
  void TearDown() override {
    fs::current_path(started_);
    fs::remove_all(scratch_);
  }
  // HOME is unset in this environment, so the place has no base to check and "a/b" is made
  // together with its parent.
  std::string enter(WorkingDirectoryChoice::Kind kind, const std::string& given = {}) {
    WorkingDirectoryChoice choice;
    choice.kind = kind;
    choice.given = given;
    return enterWorkingDirectory(choice,
                                 environmentOf({{"ZONEDIAL_HOME", (scratch_ / "a/b").string()}}));
  }

  fs::path started_, scratch_;
};

TEST_F(EnterDirectory, HomeIsMadeWithTheDefaultSettings) {
  // An assertion that ends the test, because the relative names below would be looked up in the
  // wrong directory if entering had failed.
  ASSERT_EQ(enter(WorkingDirectoryChoice::Kind::home), "");
  // The temporary directory may be reached through a symbolic link, while the current path is
  // reported resolved, so the expected path is resolved too.
  EXPECT_EQ(fs::current_path(), fs::canonical(scratch_ / "a/b"));
  EXPECT_EQ(bytesOf("Graphics.zd2"), "C\r\n");
  EXPECT_EQ(bytesOf("config.zd2"), "SA\r\n");
  // Exactly the two settings files: nothing else may be left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// A setting the user chose stays; only the missing file is written.
TEST_F(EnterDirectory, HomeKeepsWhatIsThere) {
  fs::create_directories(scratch_ / "a/b");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // directory is entered.
  std::ofstream(scratch_ / "a/b/config.zd2", std::ios::binary) << "T\r\n";
  ASSERT_EQ(enter(WorkingDirectoryChoice::Kind::home), "");
  EXPECT_EQ(bytesOf("config.zd2"), "T\r\n");
  EXPECT_EQ(bytesOf("Graphics.zd2"), "C\r\n");
}

// Only below a base that is there: a HOME that does not exist is named,
// never made (as root it could be made anywhere).
TEST_F(EnterDirectory, HomeIsMadeOnlyBelowAnExistingBase) {
  fs::create_directories(scratch_ / "home");
  fs::create_directories(scratch_ / "data");
  std::ofstream(scratch_ / "file") << "x";
  const std::string s = scratch_.string();
  struct Case {
    std::map<std::string, std::string> environment;
    std::string made;       // relative to the scratch directory; empty: refused
    std::string named;      // what the refusal names
    std::string untouched;  // what must still not exist afterwards
  };
  // The rows share one scratch tree and run in order, so what an earlier row made is still there
  // for later ones. The "gone" and "nodata" names must therefore stay unmade throughout.
  const std::vector<Case> cases = {
      {{{"HOME", s + "/home"}}, "home/.local/share/zonedial", "", ""},
      {{{"HOME", s + "/gone"}}, "", "HOME " + s + "/gone does not exist", "gone"},
      {{{"HOME", s + "/file"}}, "", "HOME " + s + "/file is not a directory", ""},
      {{}, "", "HOME is not set", ""},
      {{{"HOME", "relative"}}, "", "HOME is not set", ""},
      {{{"HOME", s + "/home"}, {"XDG_DATA_HOME", s + "/data"}}, "data/zonedial", "", ""},
      {{{"HOME", s + "/home"}, {"XDG_DATA_HOME", s + "/nodata"}},
       "",
       "XDG_DATA_HOME " + s + "/nodata does not exist",
       "nodata"},
      // A fresh account: XDG_DATA_HOME in the home, not made yet.
      {{{"HOME", s + "/home"}, {"XDG_DATA_HOME", s + "/home/.data"}},
       "home/.data/zonedial",
       "",
       ""},
      {{{"HOME", s + "/gone"}, {"XDG_DATA_HOME", s + "/gone/.data"}},
       "",
       "HOME " + s + "/gone does not exist",
       "gone"},
      {{{"HOME", s + "/gone"}, {"ZONEDIAL_HOME", s + "/gone/zd"}},
       "",
       "HOME " + s + "/gone does not exist",
       "gone"},
      // Outside the home, ZONEDIAL_HOME is the user's own choice, made as named.
      {{{"HOME", s + "/gone"}, {"ZONEDIAL_HOME", s + "/own/zd"}}, "own/zd", "", ""},
  };
  for (const Case& c : cases) {
    const std::string shown = c.made.empty() ? c.named : c.made;
    WorkingDirectoryChoice choice;
    choice.kind = WorkingDirectoryChoice::Kind::home;
    const std::string problem = enterWorkingDirectory(choice, environmentOf(c.environment));
    if (c.made.empty()) {
      EXPECT_NE(problem.find(c.named), std::string::npos) << shown << ": " << problem;
      // These refusals come before the change of directory, so the process must still be where it
      // started.
      EXPECT_EQ(fs::current_path(), started_) << shown;
    } else {
      EXPECT_EQ(problem, "") << shown;
      EXPECT_EQ(fs::current_path(), fs::canonical(scratch_ / c.made)) << shown;
      EXPECT_EQ(bytesOf("config.zd2"), "SA\r\n") << shown;
    }
    // Looks for the missing base itself, not just the program's directory, since making parents
    // would have created it on the way.
    if (!c.untouched.empty()) {
      EXPECT_FALSE(fs::exists(scratch_ / c.untouched)) << shown;
    }
    // Each row needs the same starting point, or the check after a refusal would see the directory
    // entered by an earlier row.
    fs::current_path(started_);
  }
}

TEST_F(EnterDirectory, GivenDirectoryIsEnteredAsItIs) {
  fs::create_directories(scratch_ / "given");
  ASSERT_EQ(enter(WorkingDirectoryChoice::Kind::given, (scratch_ / "given").string()), "");
  EXPECT_EQ(fs::current_path(), fs::canonical(scratch_ / "given"));
  // A directory named by the user gets no default settings; those belong to the home choice alone.
  EXPECT_TRUE(fs::is_empty("."));
}

// Entering fails both for a name that does not exist and for a plain file. The message has to
// contain the path, and after both attempts the process is still in its starting directory.
TEST_F(EnterDirectory, MissingOrUnusableDirectoryIsNamed) {
  const std::string missing = (scratch_ / "missing").string();
  EXPECT_NE(enter(WorkingDirectoryChoice::Kind::given, missing).find(missing), std::string::npos);
  std::ofstream(scratch_ / "file") << "x";
  const std::string file = (scratch_ / "file").string();
  EXPECT_NE(enter(WorkingDirectoryChoice::Kind::given, file).find(file), std::string::npos);
  EXPECT_EQ(fs::current_path(), started_);
}

}  // namespace
}  // namespace zonedial
