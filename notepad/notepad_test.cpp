// The notepad on a file system that can fail: what the end-to-end tests
// cannot arrange on a real disk.
#include "notepad/notepad.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "console/testing/scripted_frontend.h"
#include "platform/files/memory_file_system.h"

namespace zonedial {
namespace {

using platform::Key;

using fakes::ScriptedFrontend;

std::string row(const Console& console, int r) {
  return fakes::screenRow(console.screen(), r);
}

struct Outcome {
  ProgramEnd end;
  std::string lastRow;  // the row above the cursor's when the program ended
  std::string screen;   // every row, one per line
};

Outcome runUntilEnd(platform::MemoryFileSystem& files, std::string_view keys) {
  ScriptedFrontend frontend(keys);
  Console console(frontend, files, ConsoleSettings{});
  SessionState session(console);
  console.setErrorTrap([&session] { handleTrappedError(session); });
  try {
    runNotepad(session);
  } catch (const ProgramEnd& end) {
    std::string screen;
    for (int r = 1; r <= platform::kRows; ++r) screen += row(console, r) + "\n";
    return {end, row(console, console.screen().cursorRow - 1), screen};
  }
  ADD_FAILURE() << "the notepad returned";
  return {};
}

// A full disk closes the file; its retried write then finds no file open, and
// that failure, coming back at once, ends the program instead of looping,
// with the report naming the full disk that began it.
TEST(NotepadOnAFailingDisk, AFullDiskDuringAWriteEndsWithTheReport) {
  struct Case {
    std::string name;
    int bytesFree;
  };
  for (const auto& c : {Case{"nothing fits", 0}, Case{"half a line fits", 5}}) {
    platform::MemoryFileSystem files;
    files.setBytesFree(static_cast<uint64_t>(c.bytesFree));
    const auto outcome = runUntilEnd(files, "1\nM\nfirst line\nsecond line\nEND\n4\n");
    EXPECT_EQ(outcome.end.reason, ProgramEnd::Reason::errorReport) << c.name;
    EXPECT_TRUE(outcome.lastRow.starts_with("Disk full in line ")) << outcome.lastRow;
    EXPECT_EQ(files.openFiles(), 0) << c.name;
    EXPECT_LE(files.content("M").value_or("").size(), static_cast<std::size_t>(c.bytesFree));
  }
}

TEST(NotepadOnAFailingDisk, AReadThatIsRefusedEndsWithTheReportWithoutAnApology) {
  platform::MemoryFileSystem files;
  files.addFile("M", "\"secret\"\r\n");
  files.failOpen("M", EACCES);
  const auto outcome = runUntilEnd(files, "2\nM\n\n4\n");
  EXPECT_EQ(outcome.end.reason, ProgramEnd::Reason::errorReport);
  EXPECT_TRUE(outcome.lastRow.starts_with("Path/File access error in line ")) << outcome.lastRow;
  // The report follows the cleared screen of the read: no apology, no second notepad.
  EXPECT_EQ(outcome.screen.find("I'm sorry"), std::string::npos) << outcome.screen;
  EXPECT_EQ(outcome.screen.find("Main Menu"), std::string::npos) << outcome.screen;
}

}  // namespace
}  // namespace zonedial
