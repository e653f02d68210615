#include "notepad/notepad.h"

#include <string>
#include <string_view>
#include <utility>

namespace zonedial {

namespace {

// The notepad's texts, code page 437.
constexpr std::string_view kMenuHeading = "                             Main Menu";
constexpr std::string_view kMenuRow1 = "             1) Write a Message        2) Read a Message";
constexpr std::string_view kMenuRow2 = "             3) Shell to DOS           4) Quit";
constexpr std::string_view kMenuRow3 = "             5) Add to a Message";
constexpr std::string_view kChoicePrompt = "Press the number of your choice: ";
constexpr std::string_view kSavePrompt = "Enter filename to be saved under (8 character maximum): ";
constexpr std::string_view kWriteHint1 = "Press ENTER at the end of each line.";
constexpr std::string_view kWriteHint2 =
    "Type END in capital letters at the beginning of a new line to end.";
constexpr std::string_view kLinePrompt = "> ";
constexpr std::string_view kEndOfMessage = "END";
constexpr std::string_view kReadPrompt = "Enter filename to read, or ? for a list: ";
constexpr std::string_view kAddPrompt = "Enter filename to add to, or ? for a list: ";
constexpr std::string_view kListRequest = "?";
constexpr std::string_view kListCommand = "dir/w/p";
constexpr std::string_view kContinuePrompt = "Press ENTER to continue...";
constexpr std::string_view kAddOnPrompt = "Press ENTER to add...";
constexpr std::string_view kPauseLine = "[PAUSE\xC4\xC4Press ENTER]";
constexpr std::string_view kShellHint = "Type EXIT to return";

constexpr int kFile = 1;
constexpr int kPauseEvery = 20;
constexpr int kLastPauseSlot = 101;  // no pause after the 100th item
constexpr std::size_t kLineStoreSlots = 50;

enum Choice : int16_t { kWrite = 1, kRead = 2, kShell = 3, kQuit = 4, kAdd = 5 };

// Puts a text into a LineStore slot. The 51st and later lines and items are
// taken like the others, in the slots from the first on again: nothing reads a
// slot after its text was written or shown, and so a file of any length is
// shown in the same small memory.
const std::string& store(SessionState& session, int slot, std::string text) {
  auto& lines = session.LineStore;
  if (lines.size() < kLineStoreSlots) lines.resize(kLineStoreSlots);
  auto& kept = lines[static_cast<std::size_t>(slot - 1) % kLineStoreSlots];
  kept = std::move(text);
  return kept;
}

void showMenu(Console& console) {
  console.clearScreen();
  console.printLine(kMenuHeading);
  console.printLine("");
  console.printLine("");
  console.printLine(kMenuRow1);
  console.printLine("");
  console.printLine(kMenuRow2);
  console.printLine("");
  console.printLine(kMenuRow3);
  console.printLine("");
  console.printLine("");
}

int16_t askChoice(Console& console) {
  int16_t choice = 0;
  do {
    choice = console.promptInteger(kChoicePrompt, false);
  } while (choice < kWrite || choice > kAdd);
  return choice;
}

void writeMessage(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  console.clearScreen();
  run.fileName = console.promptText(kSavePrompt, false);
  console.clearScreen();
  console.printLine(kWriteHint1);
  console.printLine(kWriteHint2);
  run.slot = 1;
  console.openFile(run.fileName, kFile, FileMode::output);
  takeMessageLines(session, run);
}

// The "?" answer at a file-name prompt: the wide directory listing.
void listDirectory(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  console.clearScreen();
  console.runShell(kListCommand);
  console.printLine("");
  run.continueAnswer = console.promptText(kContinuePrompt, false);
}

// Asks for a file name until it is not "?"; false when it is empty.
bool askFileName(SessionState& session, NotepadRun& run, std::string_view prompt) {
  auto& console = session.console;
  for (;;) {
    console.clearScreen();
    run.fileName = console.promptText(prompt, false);
    if (run.fileName.empty()) return false;
    if (run.fileName != kListRequest) return true;
    listDirectory(session, run);
  }
}

// Shows the message, two blank lines, and waits at the prompt; the file stays open.
void showMessageAndWait(SessionState& session, NotepadRun& run, std::string_view prompt) {
  auto& console = session.console;
  showMessageFile(session, run);
  console.printLine("");
  console.printLine("");
  run.continueAnswer = console.promptText(prompt, false);
}

void readMessage(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  if (!askFileName(session, run, kReadPrompt)) return;
  showMessageAndWait(session, run, kContinuePrompt);
  console.clearScreen();
  console.closeFile(kFile);
}

void addToMessage(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  if (!askFileName(session, run, kAddPrompt)) return;
  showMessageAndWait(session, run, kAddOnPrompt);
  console.closeFile(kFile);
  console.openFile(run.fileName, kFile, FileMode::append);
  takeMessageLines(session, run);
}

void shellOut(Console& console) {
  console.clearScreen();
  console.printLine(kShellHint);
  console.runShell("");
}

}  // namespace

void takeMessageLines(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  for (;;) {
    // A copy: the store may grow (and move its texts) while a failed write is handled.
    const std::string line = store(session, run.slot, console.promptLine(kLinePrompt));
    if (line == kEndOfMessage) break;
    console.writeLine(kFile, line);
    ++run.slot;
  }
  console.closeFile(kFile);
}

void showMessageFile(SessionState& session, NotepadRun& run) {
  auto& console = session.console;
  console.clearScreen();
  run.slot = 1;
  console.openFile(run.fileName, kFile, FileMode::input);
  while (!console.atEndOfFile(kFile)) {
    const std::string item = store(session, run.slot, console.readItem(kFile));
    console.printLine(item);
    ++run.slot;
    if (run.slot % kPauseEvery == 1 && run.slot <= kLastPauseSlot) {
      console.printLine(kPauseLine);
      console.waitKey();
    }
  }
}

void runNotepad(SessionState& session) {
  NotepadRun run;
  for (;;) {
    showMenu(session.console);
    run.choice = askChoice(session.console);
    switch (run.choice) {
      case kWrite:
        writeMessage(session, run);
        break;
      case kRead:
        readMessage(session, run);
        break;
      case kShell:
        shellOut(session.console);
        break;
      case kAdd:
        addToMessage(session, run);
        break;
      case kQuit:
      default:
        return;
    }
  }
}

}  // namespace zonedial
