/*
 * Checks the numbered file table twice over: on an in-memory file system whose failures and free
 * space the tests set, and on the host's real files in a temporary directory. Failures are
 * compared as plain error numbers through errorOf, so a changed constant or errno translation
 * shows up here. Wrapping file systems count opens and commits on their way to the memory one,
 * which shows when the table reaches the disk. Most tests reuse number 1, so they rely on a close,
 * or a failed open or write, leaving it free. File systems are declared before the tables that use
 * them, since a table closes its files when destroyed.
 */
#include "console/files/file_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/errors.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/testing/special_files.h"

namespace zonedial {
namespace {

using platform::MemoryFileSystem;

// The error number the call fails with; 0 when it succeeds.
int16_t errorOf(const std::function<void()>& call) {
  try {
    // Only ConsoleFailure is turned into a number; an exception of another type passes through and
    // fails the test. 0 can stand for success because none of the numbers in errors.h is 0.
    call();
  } catch (const ConsoleFailure& failure) {
    return failure.code;
  }
  return 0;
}

// Counts the opens that reach the file system.
class CountingFileSystem : public platform::FileSystem {
 public:
  // Keeps a reference, so the inner file system must outlive this one.
  explicit CountingFileSystem(platform::FileSystem& inner) : inner_(inner) {}
  platform::OpenResult open(std::string_view name, platform::OpenMode mode) override {
    // Counted before the call is passed on, so an open that then fails counts as well.
    ++opens;
    return inner_.open(name, mode);
  }
  platform::DirectoryListing listDirectory() override { return inner_.listDirectory(); }
  bool canRun(const std::string& hostPath) override { return inner_.canRun(hostPath); }
  int opens = 0;

 private:
  platform::FileSystem& inner_;
};

// The order of the members matters: each refers to the one above it, and destruction runs in
// reverse, so the table closes its files while both file systems still exist.
class FileTableTest : public ::testing::Test {
 protected:
  MemoryFileSystem memory;
  CountingFileSystem files{memory};
  FileTable table{files};
};

TEST_F(FileTableTest, ErrorNumbers) {
  memory.addFile("IN.TXT", "\"a\"\r\n");
  memory.addFile("EMPTY.TXT", "");
  memory.addDirectory("SUB");
  // Numbers 1 to 3 stay open through all the cases: an input file with data, an output file
  // without a line and an empty input file. The cases that try a further open use number 4, or
  // number 1 to meet a number in use.
  table.open("IN.TXT", 1, FileMode::input);
  table.open("OUT.TXT", 2, FileMode::output);
  table.open("EMPTY.TXT", 3, FileMode::input);
  // The mode is checked before anything is read, so reading the output file gives 62, the same as
  // running out of data, while asking for its end gives 54. For a name in a missing directory both
  // modes give 76.
  const struct {
    const char* what;
    std::function<void()> call;
    int16_t error;
  } cases[] = {
      {"empty name", [&] { table.open("", 4, FileMode::input); }, 52},
      {"number 0", [&] { table.open("X", 0, FileMode::output); }, 52},
      {"number 256", [&] { table.open("X", 256, FileMode::output); }, 52},
      {"read not open", [&] { table.readItem(9); }, 52},
      {"read number 0", [&] { table.readItem(0); }, 52},
      {"eof not open", [&] { table.atEndOfFile(300); }, 52},
      {"write not open", [&] { table.writeLine(9, "x"); }, 52},
      {"input of a missing file", [&] { table.open("NONE.TXT", 4, FileMode::input); }, 53},
      {"input of a directory", [&] { table.open("SUB", 4, FileMode::input); }, 75},
      {"eof of output", [&] { table.atEndOfFile(2); }, 54},
      {"write to input", [&] { table.writeLine(1, "x"); }, 54},
      {"number in use", [&] { table.open("OTHER.TXT", 1, FileMode::output); }, 55},
      {"output of a file open elsewhere", [&] { table.open("in.txt", 4, FileMode::output); }, 55},
      {"append of a file open elsewhere", [&] { table.open("OUT.TXT", 4, FileMode::append); }, 55},
      {"read of output", [&] { table.readItem(2); }, 62},
      {"read past the end", [&] { table.readItem(3); }, 62},
      {"missing directory, input", [&] { table.open("NO\\X.TXT", 4, FileMode::input); }, 76},
      {"missing directory, output", [&] { table.open("NO/X.TXT", 4, FileMode::output); }, 76},
      {"output to a directory", [&] { table.open("SUB", 4, FileMode::output); }, 75},
  };
  // The cases share one table and run in order. Each must fail and store no entry, or number 4
  // would be taken and the next open on it would give 55.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
  EXPECT_EQ(memory.content("IN.TXT"), "\"a\"\r\n");  // the refused output cut nothing
  EXPECT_EQ(errorOf([&] { table.open("in.txt", 4, FileMode::input); }),
            0);  // reading twice is fine
}

TEST_F(FileTableTest, RefusedCharactersNeverReachTheFileSystem) {
  const std::string refused = "\"+,:;=[]|*?<>\x01\x1f";
  // Number 1 serves for every character because a refused open leaves it free. The last two
  // characters, 0x01 and 0x1f, stand for the control bytes below 0x20.
  for (const char c : refused) {
    const std::string name = std::string("A") + c + "B.TXT";
    EXPECT_EQ(errorOf([&] { table.open(name, 1, FileMode::output); }), 64) << name;
  }
  // The name is checked before the file system is asked, so not one of these opens got through.
  EXPECT_EQ(files.opens, 0);
  // Backslash, hyphen and underscore are allowed. This name therefore reaches the file system, and
  // the 76 comes from the missing directory, not from the name check, which would give 64.
  EXPECT_EQ(errorOf([&] { table.open("DIR\\OK-NAME_1.TXT", 1, FileMode::output); }), 76);
}

TEST_F(FileTableTest, ErrnoOfTheFileSystem) {
  // EIO has no case of its own in errorFromErrno, so for input it falls through to 53. EWOULDBLOCK
  // gives 70 and not 55 because this table does not hold X.TXT open itself.
  const struct {
    int err;
    FileMode mode;
    int16_t error;
  } cases[] = {
      {EACCES, FileMode::input, 75},
      {EACCES, FileMode::output, 75},
      {EWOULDBLOCK, FileMode::input, 70},
      {EIO, FileMode::input, 53},
      {ENOSPC, FileMode::output, 61},
      // What is no regular file: there, but refused, in every mode.
      {ENXIO, FileMode::input, 75},
      {ENXIO, FileMode::output, 75},
      {ENXIO, FileMode::append, 75},
  };
  memory.addFile("X.TXT", "");
  for (const auto& c : cases) {
    memory.failOpen("X.TXT", c.err);
    EXPECT_EQ(errorOf([&] { table.open("X.TXT", 1, c.mode); }), c.error) << c.err;
  }
  // Ends the forced open failure, as the next loop needs its opens to succeed.
  memory.failOpen("X.TXT", 0);
  // A file over the size limit is as full as a full disk.
  for (const int err : {ENOSPC, EFBIG, EDQUOT, EIO}) {
    // The open works again in every round because the failed writeLine closed the file and freed
    // number 1.
    table.open("X.TXT", 1, FileMode::append);
    memory.failWrites(err);
    // While writing, even EIO becomes 61: the write context turns each errno without a case of its
    // own into "Disk full". The same EIO at an open for input gave 53 above.
    EXPECT_EQ(errorOf([&] { table.writeLine(1, "x"); }), 61) << err;
    memory.failWrites(0);
  }
}

TEST_F(FileTableTest, WrittenLinesComeBackWhole) {
  table.open("MSG.TXT", 1, FileMode::output);
  table.writeLine(1, "Hello, world");
  table.writeLine(1, " padded ");
  // Each line reaches the file system when written, before any close.
  EXPECT_EQ(memory.content("MSG.TXT"), "\"Hello, world\"\r\n\" padded \"\r\n");
  table.close(1);
  table.open("MSG.TXT", 1, FileMode::input);
  EXPECT_FALSE(table.atEndOfFile(1));
  // The quotes that writeLine puts round the text keep the comma from splitting the item, and the
  // spaces of the next one from being trimmed.
  EXPECT_EQ(table.readItem(1), "Hello, world");
  EXPECT_EQ(table.readItem(1), " padded ");
  // The line end behind the last item is no further item, so the end is reported without a failing
  // read.
  EXPECT_TRUE(table.atEndOfFile(1));
}

// An editor's byte-order mark at the very start is no part of the data;
// the same bytes anywhere else are.
TEST_F(FileTableTest, ALeadingByteOrderMarkIsPassedOver) {
  struct Case {
    std::string content;
    std::vector<std::string> items;
  };
  // A file of nothing but the mark makes the first read leave no data, so peek has to read again
  // before it can report the end. Two of the mark's three bytes are ordinary data. In these
  // literals a hex escape takes in every hex digit behind it, so a letter from A to F must not
  // directly follow \xBF; a quote or a space stands between them here.
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBFSA\r\n", {"SA"}},        {"\xEF\xBB\xBF\"E\"\r\n", {"E"}},
      {"\xEF\xBB\xBF  C,E\r\n", {"C", "E"}}, {"\xEF\xBB\xBF", {}},
      {"\xEF\xBBSA\r\n", {"\xEF\xBBSA"}},    {"SA,\xEF\xBB\xBFT\r\n", {"SA", "\xEF\xBB\xBFT"}},
  };
  for (const Case& c : cases) {
    memory.addFile("SET.ZD2", c.content);
    table.open("SET.ZD2", 1, FileMode::input);
    for (const std::string& item : c.items) EXPECT_EQ(table.readItem(1), item) << c.content;
    EXPECT_TRUE(table.atEndOfFile(1)) << c.content;
    // Frees number 1 for the next content; without it the next open would give 55.
    table.close(1);
  }
}

TEST_F(FileTableTest, OutputReplacesTheContent) {
  memory.addFile("OLD.TXT", "old content");
  // The lower-case name must reach the file stored in upper case. With no line written, it is the
  // close that puts the empty file in its place.
  table.open("old.txt", 1, FileMode::output);
  table.close(1);
  EXPECT_EQ(memory.content("OLD.TXT"), "");
}

TEST_F(FileTableTest, AppendGoesOnAtTheEndOrAtALateCtrlZ) {
  // 202 bytes with the Ctrl-Z at offset 1. The search starts at 202 - 128 = 74, so it does not see
  // that byte, and the line goes to the very end.
  const std::string early = "x\x1a" + std::string(200, 'y');
  // In "ab", two Ctrl-Z, "cd" the first Ctrl-Z is at offset 2, so the file is cut to 2 bytes and
  // "cd" is lost. That literal is split because \x1a would otherwise take in the c and d as hex
  // digits.
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"plain", "\"a\"\r\n", "\"a\"\r\n\"b\"\r\n"},
      {"ctrl-z at the end", "\"a\"\r\n\x1a", "\"a\"\r\n\"b\"\r\n"},
      {"first ctrl-z of the tail",
       "ab\x1a\x1a"
       "cd",
       "ab\"b\"\r\n"},
      {"ctrl-z before the last 128 bytes", early, early + "\"b\"\r\n"},
      {"empty", "", "\"b\"\r\n"},
      {"only a ctrl-z", "\x1a", "\"b\"\r\n"},
  };
  for (const auto& c : cases) {
    memory.addFile("APP.TXT", c.before);
    table.open("APP.TXT", 1, FileMode::append);
    table.writeLine(1, "b");
    table.close(1);
    EXPECT_EQ(memory.content("APP.TXT"), c.after) << c.what;
  }
  // Appending to a file that does not exist makes it, and it stays empty when no line follows.
  table.open("NEW.TXT", 1, FileMode::append);
  table.close(1);
  EXPECT_EQ(memory.content("NEW.TXT"), "");
}

TEST_F(FileTableTest, DiskFullClosesTheFileAndFreesItsNumber) {
  table.open("FULL.TXT", 1, FileMode::output);
  // The line takes 8 + 4 = 12 bytes with its quotes and line end, so 3 free bytes cannot hold it.
  memory.setBytesFree(3);
  EXPECT_EQ(errorOf([&] { table.writeLine(1, "too long"); }), 61);
  EXPECT_EQ(memory.openFiles(), 0);
  // 52 and not 61: the failure removed the entry, so the number is no longer open.
  EXPECT_EQ(errorOf([&] { table.writeLine(1, "x"); }), 52);
  memory.setBytesFree(1000);
  // Neither the number nor the name may still be held by the failed output.
  EXPECT_EQ(errorOf([&] { table.open("FULL.TXT", 1, FileMode::append); }), 0);
}

// A full disk keeps what the file held before and every whole line written
// since; the line it interrupted is not in the file at all.
TEST_F(FileTableTest, AFullDiskLosesNothingThatWasThere) {
  const std::optional<std::string> kNoFile;
  const std::string old = "\"old\"\r\n";  // 7 bytes, as each of "one" and "two"
  const std::vector<std::string> lines = {"one", "two", "three"};  // "three" takes 9
  // Traced for 10 free bytes over the old message: "one" takes 7 and leaves 3, its commit gives
  // back the old file's 7, "two" takes 7 of those 10, and the 3 left cannot hold the 9 of "three".
  // With 23 bytes and no old file all lines fit exactly, as 7 + 7 + 9 = 23.
  const struct {
    const char* what;
    std::optional<std::string> before;
    FileMode mode;
    uint64_t bytesFree;
    std::size_t linesKept;  // of `lines`; the next one meets the full disk
    std::optional<std::string> after;
  } cases[] = {
      {"write over a message, full at once", old, FileMode::output, 0, 0, old},
      {"write over a message, full within the first line", old, FileMode::output, 5, 0, old},
      // The first line takes the old file's place, which frees its room again.
      {"write over a message, full within the third line", old, FileMode::output, 10, 2,
       "\"one\"\r\n\"two\"\r\n"},
      {"write of a new file, full within the first line", kNoFile, FileMode::output, 6, 0, kNoFile},
      {"add, full within the first line", old, FileMode::append, 6, 0, old},
      {"add, full within the second line", old, FileMode::append, 9, 1, old + "\"one\"\r\n"},
      {"all three lines fit", kNoFile, FileMode::output, 23, 3,
       "\"one\"\r\n\"two\"\r\n\"three\"\r\n"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem disk;
    if (c.before) disk.addFile("MSG.TXT", *c.before);
    disk.setBytesFree(c.bytesFree);
    FileTable files(disk);
    files.open("MSG.TXT", 1, c.mode);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int16_t error = errorOf([&] { files.writeLine(1, lines[i]); });
      ASSERT_EQ(error, i < c.linesKept ? 0 : 61) << c.what << ", line " << i + 1;
      // The failed write freed the number, so a further line would give 52 instead of 61.
      if (error != 0) break;
    }
    // After a failure this finds no entry and does nothing. If the entry were still there, the
    // close would commit an output file without lines over the old message.
    files.close(1);
    EXPECT_EQ(disk.content("MSG.TXT"), c.after) << c.what;
    EXPECT_EQ(disk.openFiles(), 0) << c.what;
  }
}

TEST_F(FileTableTest, AMessageOfNoLinesEmptiesTheFileAtItsClose) {
  memory.addFile("OLD.TXT", "\"kept until the close\"\r\n");
  table.open("OLD.TXT", 1, FileMode::output);
  // While open, the new file exists only beside the old one, which still shows its content.
  EXPECT_EQ(memory.content("OLD.TXT"), "\"kept until the close\"\r\n");
  table.close(1);
  EXPECT_EQ(memory.content("OLD.TXT"), "");
  table.open("NEW.TXT", 1, FileMode::output);
  // For the same reason a new name does not exist yet between the open and the close.
  EXPECT_EQ(memory.content("NEW.TXT"), std::nullopt);
  table.close(1);
  EXPECT_EQ(memory.content("NEW.TXT"), "");
}

TEST_F(FileTableTest, TheProgramsEndKeepsTheOldFileUntilTheFirstLine) {
  memory.addFile("OLD.TXT", "\"old\"\r\n");
  table.open("OLD.TXT", 1, FileMode::output);
  table.open("NEW.TXT", 2, FileMode::output);
  table.open("ONE.TXT", 3, FileMode::output);
  table.writeLine(3, "one");
  // Unlike close, closeAll commits only files with unsynced lines. The first two files have no
  // line and are dropped; the third was already put in place by its first writeLine.
  table.closeAll();
  EXPECT_EQ(memory.content("OLD.TXT"), "\"old\"\r\n");
  EXPECT_EQ(memory.content("NEW.TXT"), std::nullopt);
  EXPECT_EQ(memory.content("ONE.TXT"), "\"one\"\r\n");
}

TEST_F(FileTableTest, CloseAndTheEndCloseEverything) {
  table.close(1);    // not open: passed over
  // An impossible number is passed over too, whereas reading, writing or asking for the end with
  // one gives 52.
  table.close(999);  // nor is this
  table.open("A", 1, FileMode::output);
  table.open("B", 255, FileMode::output);
  EXPECT_EQ(memory.openFiles(), 2);
  {
    // A second table on the same file system has its own numbers, so its number 1 does not
    // collide. Its destructor must close its own file and leave the two of the first table open.
    FileTable other(files);
    other.open("C", 1, FileMode::output);
    EXPECT_EQ(memory.openFiles(), 3);
  }
  EXPECT_EQ(memory.openFiles(), 2);
  table.closeAll();
  EXPECT_EQ(memory.openFiles(), 0);
}

// Counts the commits (syncs) of the files it opens.
class SyncCountingFileSystem : public platform::FileSystem {
 public:
  // The inner file system must outlive this one, and this one must outlive the files it opens,
  // which add to its counter.
  explicit SyncCountingFileSystem(platform::FileSystem& inner) : inner_(inner) {}
  platform::OpenResult open(std::string_view name, platform::OpenMode mode) override {
    platform::OpenResult result = inner_.open(name, mode);
    // Wrapped only when there is a file, so a failed open comes back with its error unchanged.
    if (result.file) result.file = std::make_unique<Counted>(std::move(result.file), commits);
    return result;
  }
  platform::DirectoryListing listDirectory() override { return inner_.listDirectory(); }
  bool canRun(const std::string& hostPath) override { return inner_.canRun(hostPath); }
  int commits = 0;

 private:
  // Passes everything on unchanged, identity included, since the table compares identities to find
  // a file already open. Only commit does something more.
  class Counted : public platform::OpenFile {
   public:
    Counted(std::unique_ptr<platform::OpenFile> inner, int& commits)
        : inner_(std::move(inner)), commits_(commits) {}
    platform::IoResult read(std::span<char> buffer) override { return inner_->read(buffer); }
    int write(std::string_view bytes) override { return inner_->write(bytes); }
    platform::IoResult size() override { return inner_->size(); }
    int seek(uint64_t position) override { return inner_->seek(position); }
    int truncate(uint64_t length) override { return inner_->truncate(length); }
    int commit() override {
      // Counts attempts: a commit that fails is counted as well.
      ++commits_;
      return inner_->commit();
    }
    int close() override { return inner_->close(); }
    platform::FileIdentity identity() const override { return inner_->identity(); }

   private:
    std::unique_ptr<platform::OpenFile> inner_;
    int& commits_;
  };
  platform::FileSystem& inner_;
};

// The first line puts the file in its place at once; later lines wait for
// one sync for all of them, and the end of the program syncs what is left.
TEST(FileTableSyncTest, LinesAfterTheFirstAreSyncedTogether) {
  MemoryFileSystem memory;
  memory.addFile("MSG", "\"old\"\r\n");
  SyncCountingFileSystem files(memory);
  FileTable table(files);
  table.open("MSG", 1, FileMode::output);
  table.open("ADD", 2, FileMode::append);
  // Opening alone leaves nothing to sync, even for a file that will be replaced.
  EXPECT_FALSE(table.hasUnsyncedLines());

  table.writeLine(1, "one");
  // The first line is committed by writeLine itself, so it is not left marked as unsynced.
  EXPECT_EQ(files.commits, 1);
  EXPECT_EQ(memory.content("MSG"), "\"one\"\r\n");
  EXPECT_FALSE(table.hasUnsyncedLines());

  for (const char* line : {"two", "three"}) table.writeLine(1, line);
  table.writeLine(2, "a");
  table.writeLine(2, "b");
  EXPECT_EQ(files.commits, 2);  // the append file's first line
  EXPECT_TRUE(table.hasUnsyncedLines());
  // The later lines can already be read back although no commit followed them: syncing is put off,
  // writing is not.
  EXPECT_EQ(memory.content("MSG"), "\"one\"\r\n\"two\"\r\n\"three\"\r\n");

  table.syncLines();
  // Two commits before, plus one for each of the two files, however many lines each had waiting.
  EXPECT_EQ(files.commits, 4);  // one for each file
  EXPECT_FALSE(table.hasUnsyncedLines());
  // syncLines clears each file's mark, so a second call finds nothing to commit.
  table.syncLines();
  EXPECT_EQ(files.commits, 4);

  table.writeLine(1, "four");
  table.closeAll();
  // Only the file with the line "four" is committed. The append file is closed without a commit
  // and still keeps its two lines, which were synced before.
  EXPECT_EQ(files.commits, 5);
  EXPECT_EQ(memory.content("ADD"), "\"a\"\r\n\"b\"\r\n");
}

// A file far larger than memory, produced as it is read: items are read
// without taking in the whole file.
class EndlessFile : public platform::OpenFile {
 public:
  // The counter belongs to the file system, because the table owns this file and the test has to
  // see the total from outside.
  explicit EndlessFile(uint64_t& served) : served_(served) {}
  platform::IoResult read(std::span<char> buffer) override {
    // Even offsets hold 'a' and odd ones a comma. The parity comes from the position in the whole
    // file, so the pattern goes on unbroken from one read to the next, whatever the buffer's size.
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = (served_ + i) % 2 ? ',' : 'a';
    served_ += buffer.size();
    return {buffer.size(), 0};
  }
  // Writing, cutting and committing fail, as the file is only opened for input, where the table
  // needs none of them.
  int write(std::string_view) override { return EBADF; }
  platform::IoResult size() override { return {uint64_t{1} << 40, 0}; }
  int seek(uint64_t) override { return 0; }
  int truncate(uint64_t) override { return EBADF; }
  int commit() override { return EBADF; }
  int close() override { return 0; }
  platform::FileIdentity identity() const override { return {9, 9, "HUGE.DAT"}; }

 private:
  uint64_t& served_;
};

class EndlessFileSystem : public platform::FileSystem {
 public:
  platform::OpenResult open(std::string_view, platform::OpenMode) override {
    return {std::make_unique<EndlessFile>(served), 0};
  }
  platform::DirectoryListing listDirectory() override { return {}; }
  bool canRun(const std::string&) override { return false; }
  uint64_t served = 0;
};

TEST(FileTableHugeFileTest, ReadsThroughASmallBuffer) {
  EndlessFileSystem endless;
  FileTable table(endless);
  table.open("HUGE.DAT", 1, FileMode::input);
  // 10000 items of two bytes, "a" and its comma, take 20000 bytes, which the first read of the
  // buffer already covers.
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(table.readItem(1), "a");
  EXPECT_FALSE(table.atEndOfFile(1));
  // One full buffer is 64 * 1024 = 65536 bytes. A second read would bring the total to 131072 and
  // fail this check.
  EXPECT_LT(endless.served, 100000u);
}

// The host's files, in a temporary directory.
class PosixFileTableTest : public ::testing::Test {
 protected:
  // The tests use relative names, so the current directory is moved into the temporary one. That
  // holds for the whole process, hence the saved path.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The process number keeps test processes that run at the same time out of each other's
    // directory; what an earlier one with the same number left is removed next.
    root_ = std::filesystem::temp_directory_path() / ("zd_table_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    // Leaves the directory before removing it. The tables are local to the test bodies, so their
    // files are closed by now.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  static std::string bytesOf(const char* name) {
    // Reads past the table, straight from the host, and in binary so that each line end is
    // compared byte for byte.
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path previous_;
  std::filesystem::path root_;
  platform::PosixFileSystem files;
};

TEST_F(PosixFileTableTest, WritesAppendsAndReadsRealFiles) {
  FileTable table(files);
  table.open("NOTE.TXT", 1, FileMode::output);
  table.writeLine(1, "first, line");
  EXPECT_EQ(bytesOf("NOTE.TXT"), "\"first, line\"\r\n");  // on disk before the close
  // The other spelling must lead to the same file, which number 1 holds open. The refusal must not
  // disturb that file, which is closed and added to next.
  EXPECT_EQ(errorOf([&] { table.open("note.txt", 2, FileMode::append); }), 55);
  table.close(1);
  table.open("note.txt", 1, FileMode::append);
  table.writeLine(1, "second");
  table.close(1);
  EXPECT_EQ(bytesOf("NOTE.TXT"), "\"first, line\"\r\n\"second\"\r\n");
  table.open("Note.Txt", 1, FileMode::input);
  EXPECT_EQ(table.readItem(1), "first, line");
  EXPECT_EQ(table.readItem(1), "second");
  EXPECT_TRUE(table.atEndOfFile(1));
  // Reading on after the last item fails but leaves the file open on number 1, so the opens below
  // use number 2.
  EXPECT_EQ(errorOf([&] { table.readItem(1); }), 62);
  EXPECT_EQ(errorOf([&] { table.open("MISSING.TXT", 2, FileMode::input); }), 53);
  EXPECT_EQ(errorOf([&] { table.open("NODIR\\X.TXT", 2, FileMode::input); }), 76);
}

TEST_F(PosixFileTableTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  std::vector<std::string> names = {"/dev/zero", "/dev/null", "/dev/full"};
  // The special files are made in the test's own directory, while the devices above belong to the
  // host and must only be refused.
  for (const std::string_view kind : platform::testing::kSpecialKinds) {
    names.emplace_back(kind);
    ASSERT_TRUE(platform::testing::makeSpecialFile(names.back(), kind)) << kind;
  }
  const std::pair<FileMode, const char*> modes[] = {
      {FileMode::input, "input"}, {FileMode::output, "output"}, {FileMode::append, "append"}};
  for (const std::string& name : names) {
    for (const auto& [mode, modeName] : modes) {
      // Run under a time limit because opening a FIFO normally waits until its other end is
      // opened, which would hang the test instead of failing it.
      const int error = platform::testing::exitStatusWithinSeconds(
          [&, mode = mode] { return errorOf([&] { FileTable(files).open(name, 1, mode); }); });
      EXPECT_EQ(error, 75) << name << " for " << modeName;
    }
  }
  // Each is left as it was, with nothing beside it.
  EXPECT_TRUE(std::filesystem::is_fifo("fifo"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // Counts what is in the test's directory: a new file left behind by a refused output would raise
  // the number.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 4);
}

TEST_F(PosixFileTableTest, WriteReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
  std::filesystem::create_directory("sub");
  // The order matters: the last case links to LINK.TXT, which the third case made, and so reaches
  // TARGET.TXT through two links.
  const struct {
    const char* what;
    const char* name;     // what the notepad is given
    const char* written;  // the file that gets the lines
    const char* link;     // to it, made first; null for none
    mode_t mode;          // of the file before
  } cases[] = {
      {"a file of mode 600", "PRIVATE.TXT", "PRIVATE.TXT", nullptr, 0600},
      {"a file of mode 640", "SHARED.TXT", "SHARED.TXT", nullptr, 0640},
      {"a link to a file beside it", "LINK.TXT", "TARGET.TXT", "TARGET.TXT", 0600},
      {"a link into a directory", "DEEP.TXT", "sub/DEEP.TXT", "sub/DEEP.TXT", 0604},
      {"a link to a link", "TWICE.TXT", "TARGET.TXT", "LINK.TXT", 0660},
  };
  for (const auto& c : cases) {
    std::ofstream(c.written, std::ios::trunc) << "\"old\"\r\n";
    // Set explicitly, since the umask has a say in the mode of a newly made file.
    ASSERT_EQ(::chmod(c.written, c.mode), 0) << c.what;
    if (c.link != nullptr) std::filesystem::create_symlink(c.link, c.name);
    FileTable table(files);
    table.open(c.name, 1, FileMode::output);
    table.writeLine(1, "new");
    table.close(1);
    EXPECT_EQ(bytesOf(c.written), "\"new\"\r\n") << c.what;
    // Putting the new file at the link's own name would turn the link into a regular file and
    // leave the target with its old line.
    EXPECT_EQ(c.link != nullptr, std::filesystem::is_symlink(c.name)) << c.what;
    struct stat info {};
    ASSERT_EQ(::stat(c.written, &info), 0);
    // The mask drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.what;
  }
  // A link to a file not there yet makes that file, as the umask allows.
  std::filesystem::create_symlink("sub/LATER.TXT", "LATER.TXT");
  // With this umask a file asked for as 0666 gets 0666 & ~027 = 0640, the mode expected below. The
  // umask holds for the whole process, so it is put back before the checks, of which an ASSERT
  // could leave the test early.
  const mode_t umaskBefore = ::umask(027);
  FileTable table(files);
  table.open("LATER.TXT", 1, FileMode::output);
  // No line was written, so the close is what puts the empty file at the link's target.
  table.close(1);
  ::umask(umaskBefore);
  EXPECT_TRUE(std::filesystem::is_symlink("LATER.TXT"));
  struct stat info {};
  ASSERT_EQ(::stat("sub/LATER.TXT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_size, 0);
}

}  // namespace
}  // namespace zonedial
