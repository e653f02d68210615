/*
 * Exercises reading and writing of the settings on the real file system, each test in a scratch
 * directory that SetUp empties and TearDown removes. The write tests look at the bytes left behind
 * and also at the directory's whole listing, so a forgotten temporary fails them. Others cover
 * permissions, links, special files and the forms a value may take on its line.
 */
#include "settings/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/files/host_open.h"
#include "platform/files/testing/special_files.h"
#include "settings/scratch_files_test_support.h"

namespace zonedial {
namespace {

namespace fs = std::filesystem;

using zonedial::setup::scratch::bytesOf;
using zonedial::setup::scratch::putBytes;

class SettingsFilesTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = zonedial::setup::scratch::scratchDirectory("zd_settings"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Sorted because a directory is listed in no particular order. Names that start with a dot are
  // listed too, which is how a leftover temporary would show.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
};

TEST_F(SettingsFilesTest, WritesOneLineEachAndNothingElse) {
  ASSERT_EQ(writeSettings(dir_, {"E", "SA"}), 0);
  EXPECT_EQ(bytesOf(dir_ / "Graphics.zd2"), "E\r\n");
  EXPECT_EQ(bytesOf(dir_ / "config.zd2"), "SA\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Graphics.zd2", "config.zd2"}));
  const CurrentSettings read = readSettings(dir_);
  EXPECT_EQ(read.display, "E");
  EXPECT_EQ(read.home, "SA");
}

TEST_F(SettingsFilesTest, ReplacesByRenameSoTheOldFileIsNeverHalfWritten) {
  putBytes(dir_ / "Graphics.zd2", "C\r\nand more besides\r\n");
  // Both names now share one file. Writing in place would change the bytes under "old" as well; a
  // rename moves only the name Graphics.zd2 to a new file.
  fs::create_hard_link(dir_ / "Graphics.zd2", dir_ / "old");
  ASSERT_EQ(writeSettings(dir_, {"E", "YL"}), 0);
  EXPECT_EQ(bytesOf(dir_ / "Graphics.zd2"), "E\r\n");
  EXPECT_EQ(bytesOf(dir_ / "old"), "C\r\nand more besides\r\n");  // a new file took its name
}

TEST_F(SettingsFilesTest, AFailureChangesNoFileAndLeavesNoTemporary) {
  // A directory with something in it stands where the display file belongs, so the first target
  // fails. The home file must then keep its old value although nothing is wrong with it.
  fs::create_directories(dir_ / "Graphics.zd2" / "in the way");
  putBytes(dir_ / "config.zd2", "B\r\n");
  EXPECT_NE(writeSettings(dir_, {"E", "SA"}), 0);
  EXPECT_EQ(bytesOf(dir_ / "config.zd2"), "B\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Graphics.zd2", "config.zd2"}));
  EXPECT_EQ(writeSettings(dir_ / "missing", {"E", "SA"}), ENOENT);
}

TEST_F(SettingsFilesTest, NewFilesFollowTheUmask) {
  // A new file asks for 0666, and a mask of 022 leaves 0644. The old mask is put back before the
  // checks, as it belongs to the whole process.
  const mode_t old = umask(022);
  ASSERT_EQ(writeSettings(dir_, {"C", "A"}), 0);
  umask(old);
  EXPECT_EQ(fs::status(dir_ / "config.zd2").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(SettingsFilesTest, AReplacedFileKeepsItsPermissionBits) {
  // Tries 0600 and then 0660. fs::permissions sets the bits outright, so the umask has no say in
  // what the files start with.
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::group_write}) {
    for (const char* name : {"Graphics.zd2", "config.zd2"}) {
      putBytes(dir_ / name, "X\r\n");
      fs::permissions(dir_ / name, mode);
    }
    ASSERT_EQ(writeSettings(dir_, {"C", "SA"}), 0);
    for (const char* name : {"Graphics.zd2", "config.zd2"}) {
      EXPECT_EQ(fs::status(dir_ / name).permissions(), mode) << name;
    }
  }
}

TEST_F(SettingsFilesTest, ALinkIsFollowedToTheFileItNames) {
  fs::create_directories(dir_ / "shared");
  putBytes(dir_ / "shared" / "home", "B\r\n");
  // The link is relative, so it resolves from the directory that holds it and not from the current
  // one.
  fs::create_symlink("shared/home", dir_ / "config.zd2");
  ASSERT_EQ(writeSettings(dir_, {"C", "SA"}), 0);
  // A rename onto the link itself would have left a regular file here and the old value in
  // shared/home.
  EXPECT_TRUE(fs::is_symlink(dir_ / "config.zd2"));
  EXPECT_EQ(bytesOf(dir_ / "shared" / "home"), "SA\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"Graphics.zd2", "config.zd2", "shared"}));
}

// A FIFO in the place of a settings file would block an ordinary open for
// ever; a device would be replaced by a regular file through the link.
TEST_F(SettingsFilesTest, WhatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
  for (const std::string_view kind : platform::testing::kSpecialKinds) {
    const fs::path dir = dir_ / kind;
    fs::create_directories(dir);
    putBytes(dir / "Graphics.zd2", "C\r\n");
    ASSERT_TRUE(platform::testing::makeSpecialFile(dir / "config.zd2", kind)) << kind;
    // The lambda's result comes back as the status, so 0 means that no home value was read.
    const int read =
        platform::testing::exitStatusWithinSeconds([&] { return readSettings(dir).home ? 1 : 0; });
    EXPECT_EQ(read, 0) << kind;
    const int written = platform::testing::exitStatusWithinSeconds([&] {
      return writeSettings(dir, {"E", "SA"});
    });
    // A directory is reported with the system's own EISDIR, the other kinds with the platform's
    // code.
    EXPECT_EQ(written, kind == "directory" ? EISDIR : platform::kNotARegularFile) << kind;
    // The display file is a good target and comes first, yet it must stay as it was, because the
    // refusal of the second comes before either is committed.
    EXPECT_EQ(bytesOf(dir / "Graphics.zd2"), "C\r\n") << kind;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << kind;
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo" / "config.zd2"));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

TEST_F(SettingsFilesTest, ReadsTheFirstItemAsTheProgramDoes) {
  struct Case {
    std::string bytes;
    std::optional<std::string> value;
  };
  // Blanks around the value and quotes are dropped, a comma ends the item, and the line end may be
  // absent. An empty file has no item at all, while an empty line holds an empty one. A byte-order
  // mark alone counts as an empty file.
  const Case cases[] = {
      {"SA\r\n", "SA"},
      {"  E  \r\n", "E"},
      {"\"GG\"\r\n", "GG"},
      {"C,E\r\n", "C"},
      {"YL", "YL"},
      {"", std::nullopt},
      {"\r\n", ""},
      // An editor's byte-order mark before the value.
      {"\xEF\xBB\xBFSA\r\n", "SA"},
      {"\xEF\xBB\xBF\"E\"\r\n", "E"},
      {"\xEF\xBB\xBF", std::nullopt},
  };
  for (const Case& c : cases) {
    putBytes(dir_ / "config.zd2", c.bytes);
    EXPECT_EQ(readSetting(dir_ / "config.zd2"), c.value) << c.bytes;
  }
  EXPECT_EQ(readSetting(dir_ / "absent.zd2"), std::nullopt);
}

}  // namespace
}  // namespace zonedial
