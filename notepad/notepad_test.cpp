// The notepad on a file system that can fail: what the end-to-end tests
// cannot arrange on a real disk.
#include "notepad/notepad.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "platform/files/memory_file_system.h"

namespace zonedial {
namespace {

using platform::Key;

// Keys from a script; time does not pass.
class ScriptedFrontend : public platform::Frontend {
 public:
  class SilentTones : public platform::ToneDevice {
   public:
    void play(const platform::Tone&) override {}
    int queuedEntries() const override { return 0; }
    std::chrono::nanoseconds untilNextEnds() const override { return {}; }
    void stop() override {}
    void beep() override {}
  };

  explicit ScriptedFrontend(std::string_view typed) {
    for (char c : typed) script.push_back(Key::character(c == '\n' ? 13 : static_cast<uint8_t>(c)));
  }
  void present(const platform::VideoMemory&, platform::ScreenCue) override {}
  platform::WaitResult wait(platform::KeyQueue& keys, std::optional<platform::Clock::time_point>,
                            int) override {
    if (script.empty()) return {.inputEnded = true};
    keys.push_back(script.front());
    script.erase(script.begin());
    return {};
  }
  bool realTime() const override { return false; }
  bool interactive() const override { return false; }
  platform::ToneDevice& toneDevice() override { return tones; }

  std::vector<Key> script;
  SilentTones tones;
};

std::string row(const Console& console, int r) {
  std::string text;
  for (int c = 1; c <= platform::kColumns; ++c) {
    text += static_cast<char>(console.screen().cell(r, c).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct Outcome {
  ProgramEnd end;
  std::string lastRow;  // the row above the cursor's when the program ended
  std::string screen;   // every row, one per line
};

Outcome runUntilEnd(platform::MemoryFileSystem& files, std::string_view keys) {
  ScriptedFrontend frontend(keys);
  Console console(frontend, files, ConsoleSettings{});
  Program program(console);
  console.setErrorTrap([&program] { handleTrappedError(program); });
  try {
    runNotepad(program);
  } catch (const ProgramEnd& end) {
    std::string screen;
    for (int r = 1; r <= platform::kRows; ++r) screen += row(console, r) + "\n";
    return {end, row(console, console.screen().cursorRow - 1), screen};
  }
  ADD_FAILURE() << "the notepad returned";
  return {};
}

// A full disk closes the file; its retried write then finds no file open, and
// that failure, coming back at once, ends the program instead of looping.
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
    EXPECT_TRUE(outcome.lastRow.starts_with("Bad file name or number in line ")) << outcome.lastRow;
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
