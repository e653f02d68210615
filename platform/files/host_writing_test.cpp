// Writing host files while other writers may be at work: who keeps whom off a
// file, the temporaries left by a writer that died, and writing in place
// where a rename would do harm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace zonedial::platform {
namespace {

namespace fs = std::filesystem;

class HostWritingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("zd_writing_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::current_path(root_);
    put("OLD.TXT", "old message");
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  static void put(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string content(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static int entries() {
    return static_cast<int>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  }

  PosixFileSystem files_;
  fs::path previous_;
  fs::path root_;
};

TEST_F(HostWritingTest, AWriterKeepsOthersOffItsFileAndAddersShare) {
  const struct {
    const char* name;
    OpenMode first;
    OpenMode second;
    int error;  // of the second open while the first is held
  } cases[] = {
      {"OLD.TXT", OpenMode::replace, OpenMode::replace, EWOULDBLOCK},
      {"OLD.TXT", OpenMode::replace, OpenMode::append, EWOULDBLOCK},
      {"OLD.TXT", OpenMode::append, OpenMode::replace, EWOULDBLOCK},
      {"OLD.TXT", OpenMode::append, OpenMode::append, 0},
      {"OLD.TXT", OpenMode::replace, OpenMode::read, 0},
      {"NEW.TXT", OpenMode::replace, OpenMode::replace, EWOULDBLOCK},  // by its temporary
      {"NEW.TXT", OpenMode::replace, OpenMode::append, EWOULDBLOCK},
  };
  for (const auto& c : cases) {
    OpenResult first = files_.open(c.name, c.first);
    ASSERT_TRUE(first.file) << c.name;
    EXPECT_EQ(files_.open(c.name, c.second).error, c.error) << c.name;
    if (c.first == OpenMode::replace) {
      // Once in place, the new file is the writer's as the old one was.
      ASSERT_EQ(first.file->write("line"), 0);
      ASSERT_EQ(first.file->commit(), 0);
      EXPECT_EQ(files_.open(c.name, c.second).error, c.error) << c.name << " after the commit";
    }
    first.file.reset();
    EXPECT_EQ(files_.open(c.name, c.second).error, 0) << c.name << " after the close";
    fs::remove("NEW.TXT");
  }
  EXPECT_EQ(entries(), 1);  // no temporary left
}

TEST_F(HostWritingTest, TwoAddersEachAddWholeWritesAtTheEnd) {
  OpenResult one = files_.open("OLD.TXT", OpenMode::append);
  OpenResult two = files_.open("OLD.TXT", OpenMode::append);
  ASSERT_TRUE(one.file && two.file);
  for (const auto& [file, text] : {std::pair{&one, "<1a>"}, {&two, "<2a>"}, {&one, "<1b>"}}) {
    ASSERT_EQ(file->file->write(text), 0);
  }
  EXPECT_EQ(content("OLD.TXT"), "old message<1a><2a><1b>");
}

TEST_F(HostWritingTest, DeadWritersTemporariesGoWithTheNextWriteAndAreNeverListed) {
  put(".OLD.TXT.0badcafe.tmp", "");  // a writer killed before its first line
  put(".OTHER.TXT.12345678.tmp", "");
  put(".NEW.TXT.deadbeef.tmp", "");  // a writer still at work
  const int live = ::open(".NEW.TXT.deadbeef.tmp", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  put(".OLD.TXT.notmine.tmp", "");  // not a name of ours

  const DirectoryListing listing = files_.listDirectory();
  std::vector<std::string> names;
  for (const auto& entry : listing.entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".OLD.TXT.notmine.tmp", "OLD.TXT"}));

  EXPECT_EQ(files_.open("NEW.TXT", OpenMode::replace).error, EWOULDBLOCK);
  EXPECT_TRUE(fs::exists(".NEW.TXT.deadbeef.tmp"));
  EXPECT_TRUE(files_.open("OLD.TXT", OpenMode::replace).file);
  EXPECT_FALSE(fs::exists(".OLD.TXT.0badcafe.tmp"));
  EXPECT_TRUE(fs::exists(".OTHER.TXT.12345678.tmp"));  // another file's
  EXPECT_TRUE(fs::exists(".OLD.TXT.notmine.tmp"));
  ::close(live);
  EXPECT_TRUE(files_.open("NEW.TXT", OpenMode::replace).file);
  EXPECT_FALSE(fs::exists(".NEW.TXT.deadbeef.tmp"));
}

// Where a rename would break a hard link or take the file from its owner,
// the file is written over itself: unchanged until the first commit (a
// failed or dropped write puts the old bytes back), then cut to what was
// written, with its links and owner kept.
TEST_F(HostWritingTest, WritesInPlaceWhereARenameWouldDoHarm) {
  const struct {
    const char* what;
    bool (*prepare)();
  } cases[] = {
      {"a second hard link", [] { return ::link("OLD.TXT", "LINK.TXT") == 0; }},
      {"another owner", [] { return ::chown("OLD.TXT", 4321, 4321) == 0; }},
  };
  for (const auto& c : cases) {
    put("OLD.TXT", "old message");
    fs::remove("LINK.TXT");
    if (!c.prepare()) continue;  // another owner takes root
    struct stat before {};
    ::stat("OLD.TXT", &before);
    OpenResult dropped = files_.open("OLD.TXT", OpenMode::replace);
    ASSERT_TRUE(dropped.file) << c.what;
    ASSERT_EQ(dropped.file->write("a much longer first line"), 0);
    dropped.file.reset();
    EXPECT_EQ(content("OLD.TXT"), "old message") << c.what << ": dropped";

    OpenResult file = files_.open("OLD.TXT", OpenMode::replace);
    ASSERT_EQ(file.file->write("new"), 0);
    ASSERT_EQ(file.file->truncate(0), 0);  // how a failed line is cut off again
    EXPECT_EQ(content("OLD.TXT"), "old message") << c.what << ": cut";
    ASSERT_EQ(file.file->write("new"), 0);
    ASSERT_EQ(file.file->commit(), 0);
    EXPECT_EQ(content("OLD.TXT"), "new") << c.what;
    ASSERT_EQ(file.file->write("er"), 0);
    ASSERT_EQ(file.file->commit(), 0);
    file.file.reset();
    struct stat after {};
    ::stat("OLD.TXT", &after);
    EXPECT_EQ(content("OLD.TXT"), "newer") << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << c.what;
  }
}

TEST_F(HostWritingTest, AFirstWriteInPlaceThatDoesNotFitPutsTheOldBytesBack) {
  ASSERT_EQ(::link("OLD.TXT", "LINK.TXT"), 0);
  OpenResult file = files_.open("OLD.TXT", OpenMode::replace);
  ASSERT_TRUE(file.file);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16;  // more than the old file, less than the line
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = file.file->write("a first line longer than the limit");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(content("OLD.TXT"), "old message");
  file.file.reset();
  EXPECT_EQ(content("LINK.TXT"), "old message");
}

}  // namespace
}  // namespace zonedial::platform
