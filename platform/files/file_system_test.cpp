/*
 * Holds the host file system and the in-memory one to the same expectations, so that code written
 * against FileSystem can run on either. The parameterized tests start from the same six files and
 * reach them only through the interface, covering name matching, write modes, abandoned
 * replacements and listing. A last test drives the memory version alone, since only there can
 * errors and a full disk be set up at will.
 */
#include "platform/files/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/codes/cp437.h"
#include "platform/files/memory_file_system.h"

namespace zonedial::platform {
namespace {

namespace fs = std::filesystem;

// The same little tree on both file systems; names in code page 437.
const std::pair<const char*, const char*> kFiles[] = {
    {"README.TXT", "readme"}, {"Notes/Msg1.txt", "msg1"}, {"dup.txt", "lower"},
    {"DUP.TXT", "upper"},     {"Data/X.DAT", "x"},        {"caf\x82.txt", "cafe"},
};

// Reads from the current position, not from the start. A read error ends it like the end of the
// file, so a failure shows up as content that is too short.
std::string readAll(OpenFile& file) {
  std::string out;
  std::array<char, 7> buffer{};  // small, so reads take several calls
  for (;;) {
    // The eight bytes of "readme!!" need at least two reads, then one that returns 0.
    const IoResult got = file.read(buffer);
    if (got.error != 0 || got.value == 0) return out;
    out.append(buffer.data(), got.value);
  }
}

// Runs each test against the host in a fresh temporary directory and against memory.
class FileSystemTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      // Saved before the directory changes, because TearDown has to go back there.
      previous_ = fs::current_path();
      // The process id keeps test processes that run at once apart; remove_all then clears what an
      // earlier run with the same id may have left.
      root_ = fs::temp_directory_path() / ("zd_files_" + std::to_string(::getpid()));
      fs::remove_all(root_);
      fs::create_directories(root_);
      // The host version resolves names from the process's current directory, so the tree must be
      // built and used from inside root_.
      fs::current_path(root_);
      for (const auto& [name, content] : kFiles) {
        // The host gets UTF-8 names: byte 0x82 becomes the two bytes of é.
        const fs::path path = cp437ToUtf8(name);
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
      }
      files_ = std::make_unique<PosixFileSystem>();
    } else {
      auto memory = std::make_unique<MemoryFileSystem>();
      for (const auto& [name, content] : kFiles) memory->addFile(name, content);
      files_ = std::move(memory);
    }
  }
  void TearDown() override {
    // The order matters: the file system goes first, then the process leaves root_, so that it is
    // never left standing in a deleted directory.
    files_.reset();
    if (GetParam()) {
      fs::current_path(previous_);
      fs::remove_all(root_);
    }
  }

  std::unique_ptr<FileSystem> files_;
  fs::path previous_;
  fs::path root_;
};

TEST_P(FileSystemTest, NamesFindTheirFiles) {
  const struct {
    const char* name;
    const char* content;  // null: the open fails with `error`
    int error;
  } cases[] = {
      {"README.TXT", "readme", 0},
      {"readme.txt", "readme", 0},     // the one match without regard to case
      {"notes\\MSG1.TXT", "msg1", 0},  // each directory matched too, either separator
      {"NOTES/msg1.txt", "msg1", 0},
      {".\\Notes\\Msg1.txt", "msg1", 0},
      {"dup.txt", "lower", 0},  // an exact match first
      {"DUP.TXT", "upper", 0},
      {"Dup.txt", nullptr, ENOENT},  // two matches: none is taken
      {"missing.txt", nullptr, ENOENT},
      {"nodir\\x.txt", nullptr, ENOTDIR},
      {"README.TXT\\x", nullptr, ENOTDIR},  // a file is no directory
      {"Data", nullptr, EISDIR},
      {"caf\x82.txt", "cafe", 0},  // code page 437 bytes become UTF-8
      {"CAF\x82.TXT", "cafe", 0},
  };
  for (const auto& c : cases) {
    OpenResult opened = files_->open(c.name, OpenMode::read);
    if (c.content == nullptr) {
      EXPECT_EQ(opened.file, nullptr) << c.name;
      EXPECT_EQ(opened.error, c.error) << c.name;
    } else if (opened.file) {
      EXPECT_EQ(readAll(*opened.file), c.content) << c.name;
    } else {
      // Reports the failed open and goes on to the other names, where reading through the null
      // file would crash the test.
      ADD_FAILURE() << c.name << ": errno " << opened.error;
    }
  }
}

TEST_P(FileSystemTest, WriteModesAndIdentity) {
  OpenResult kept = files_->open("readme.txt", OpenMode::append);
  ASSERT_TRUE(kept.file);
  EXPECT_EQ(kept.file->size().value, 6u);
  ASSERT_EQ(kept.file->seek(6), 0);
  ASSERT_EQ(kept.file->write("!!"), 0);
  OpenResult again = files_->open("README.TXT", OpenMode::read);
  ASSERT_TRUE(again.file);
  // Two spellings and two modes still lead to one file.
  EXPECT_TRUE(again.file->identity().sameFileAs(kept.file->identity()));
  EXPECT_EQ(readAll(*again.file), "readme!!");
  OpenResult other = files_->open("dup.txt", OpenMode::read);
  EXPECT_FALSE(other.file->identity().sameFileAs(kept.file->identity()));

  OpenResult cut = files_->open("Notes/Msg1.txt", OpenMode::replace);
  ASSERT_TRUE(cut.file);
  // The size is that of the new, empty content, not the four bytes of the old "msg1".
  EXPECT_EQ(cut.file->size().value, 0u);
  ASSERT_EQ(cut.file->write("new"), 0);
  // Cuts "new" to "ne", which is what the first commit must publish.
  ASSERT_EQ(cut.file->truncate(2), 0);
  // The old file stays until the commit, and is the one the identity names.
  EXPECT_EQ(readAll(*files_->open("notes/msg1.txt", OpenMode::read).file), "msg1");
  EXPECT_TRUE(cut.file->identity().sameFileAs(
      files_->open("notes/msg1.txt", OpenMode::read).file->identity()));
  ASSERT_EQ(cut.file->commit(), 0);
  EXPECT_EQ(readAll(*files_->open("notes/msg1.txt", OpenMode::read).file), "ne");
  // The three bytes written earlier ended at offset 3, past the cut, so the position is set back
  // to 2 for "w" to complete "new".
  ASSERT_EQ(cut.file->seek(2), 0);
  ASSERT_EQ(cut.file->write("w"), 0);  // after the commit, writing goes on in place
  ASSERT_EQ(cut.file->commit(), 0);
  EXPECT_EQ(readAll(*files_->open("notes/msg1.txt", OpenMode::read).file), "new");
  // A file still to be made is known by its path; on the host, whoever
  // replaces it keeps others off it, even in the same process.
  OpenResult fresh = files_->open("Notes/Fresh.txt", OpenMode::replace);
  // Opened while fresh is still alive and uncommitted; closing fresh first would leave nothing to
  // conflict with.
  OpenResult same = files_->open("Notes/Fresh.txt", OpenMode::append);
  ASSERT_TRUE(fresh.file);
  if (GetParam()) {
    EXPECT_EQ(same.error, EWOULDBLOCK);
  } else {
    ASSERT_TRUE(same.file);
    EXPECT_TRUE(fresh.file->identity().sameFileAs(same.file->identity()));
  }
  EXPECT_EQ(cut.file->close(), 0);
  EXPECT_EQ(cut.file->close(), EBADF);

  // Append may create a missing file but not its directory, and the error tells the two apart.
  OpenResult created = files_->open("nodir/new.txt", OpenMode::append);
  EXPECT_EQ(created.error, ENOTDIR);
}

// Covers both cases of a dropped replacement: one name has an old file that must survive, the
// other has none and must not appear.
TEST_P(FileSystemTest, AReplacementClosedBeforeItsCommitLeavesEverythingAsItWas) {
  for (const char* name : {"README.TXT", "NEW.TXT"}) {
    OpenResult replacing = files_->open(name, OpenMode::replace);
    ASSERT_TRUE(replacing.file) << name;
    ASSERT_EQ(replacing.file->write("half a li"), 0);
    EXPECT_EQ(replacing.file->close(), 0);
  }
  EXPECT_EQ(readAll(*files_->open("README.TXT", OpenMode::read).file), "readme");
  EXPECT_EQ(files_->open("NEW.TXT", OpenMode::read).error, ENOENT);
  // Four files and two directories stand at the top level; a NEW.TXT left behind would make seven.
  EXPECT_EQ(files_->listDirectory().entries.size(), 6u);  // no temporary file left
}

TEST_P(FileSystemTest, ListsTheCurrentDirectory) {
  const DirectoryListing listing = files_->listDirectory();
  ASSERT_EQ(listing.error, 0);
  std::vector<std::string> names;
  for (const DirectoryEntry& e : listing.entries) {
    // Packs kind, name and size into one string, so that a single comparison checks all three.
    names.push_back(e.directory ? e.name + "/" : e.name + ":" + std::to_string(e.size));
  }
  // Listings come in no set order. Sorting is by byte value, so "DUP.TXT:5" comes before "Data/",
  // 'U' being less than 'a'.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DUP.TXT:5", "Data/", "Notes/", "README.TXT:6",
                                             "caf\x82.txt:4", "dup.txt:5"}));
  // Free space and the directory's name depend on the machine, so they are only checked for being
  // there.
  EXPECT_GT(listing.bytesFree, 0u);
  EXPECT_FALSE(listing.directory.empty());
}

INSTANTIATE_TEST_SUITE_P(HostAndMemory, FileSystemTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Host" : "Memory"; });

TEST(MemoryFileSystemTest, InjectedFailures) {
  MemoryFileSystem files;
  files.addFile("LOCKED.TXT", "x");
  // The failure is set under another spelling than the file's, and must still hit it; error 0
  // lifts it again.
  files.failOpen("locked.txt", EACCES);
  EXPECT_EQ(files.open("LOCKED.TXT", OpenMode::read).error, EACCES);
  files.failOpen("locked.txt", 0);
  EXPECT_EQ(files.open("LOCKED.TXT", OpenMode::read).error, 0);

  OpenResult out = files.open("OUT.TXT", OpenMode::replace);
  ASSERT_TRUE(out.file);
  EXPECT_EQ(files.openFiles(), 1);
  files.failWrites(EIO);
  EXPECT_EQ(out.file->write("abc"), EIO);
  files.failWrites(0);
  // Of four free bytes "abc" takes three, so only the "d" of "def" fits. The write that failed
  // with EIO added nothing, hence "abcd".
  files.setBytesFree(4);
  EXPECT_EQ(out.file->write("abc"), 0);
  EXPECT_EQ(out.file->write("def"), ENOSPC);  // what fits is written
  ASSERT_EQ(out.file->commit(), 0);
  EXPECT_EQ(files.content("OUT.TXT"), "abcd");
  EXPECT_EQ(files.listDirectory().bytesFree, 0u);
  // Destroying the file without calling close must also lower the count of open files.
  out.file.reset();
  EXPECT_EQ(files.openFiles(), 0);
  // An append file takes a write whole or not at all.
  files.setBytesFree(2);
  OpenResult added = files.open("OUT.TXT", OpenMode::append);
  ASSERT_TRUE(added.file);
  // Three bytes do not fit in two, so none is taken and both stay free for "xy".
  EXPECT_EQ(added.file->write("xyz"), ENOSPC);
  EXPECT_EQ(added.file->write("xy"), 0);
  EXPECT_EQ(files.content("OUT.TXT"), "abcdxy");
}

}  // namespace
}  // namespace zonedial::platform
