#include "options/options_menu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "notepad/notepad.h"
#include "options/help.h"

namespace zonedial {

namespace {

// The menu's texts.
constexpr std::string_view kHeading = "                                    Options";
constexpr std::array<std::string_view, 6> kEntries = {
    "(N)otepad",          "(S)hell to Dos",         "(H)elp",
    "(B)ack to ZONEDIAL", "(R)econfigure Zonedial", "(Q)uit ZONEDIAL 2.0",
};
// A letter's position links this string to the small one below, so both must keep the same order;
// kEntries is only printed.
constexpr std::string_view kLetters = "NSHBRQ";  // the entries, in their order
constexpr std::string_view kSmallLetters = "nshbrq";
constexpr std::string_view kMenuPrompt = "What do you want to do";
constexpr std::string_view kShellQuestion = "Are you sure you want to shell?";
constexpr std::array<std::string_view, 5> kYes = {"Y", "y", "Yes", "YES", "yes"};
constexpr std::string_view kShellHint = "Type EXIT to return";
constexpr std::string_view kFarewell =
    "Thank you for using ZONEDIAL 2.0; Greater Brisavale Edition";
constexpr std::string_view kSetupProgram = "setup.exe";

constexpr int kForeground = 15;
// Only the low three bits of a background show, so 8 appears as 8 & 7 = 0, black.
constexpr int kBackground = 8;

void drawMenu(Console& console) {
  console.clearScreen();
  console.setColors(kForeground, kBackground);
  console.printLine(kHeading);
  console.printLine("");
  for (const auto entry : kEntries) {
    console.printLine(entry);
    console.printLine("");
  }
}

// Each confirmation is decided by its own answer alone.
void confirmShell(SessionState& session) {
  auto& console = session.console;
  console.clearScreen();
  console.printLine(kShellQuestion);
  session.shellAnswer = console.promptText("", true);
  console.printLine("");
  if (std::find(kYes.begin(), kYes.end(), session.shellAnswer) == kYes.end()) return;
  console.printLine(kShellHint);
  console.runShell("");
}

[[noreturn]] void sayFarewell(Console& console) {
  console.printLine("");
  console.printLine(kFarewell);
  console.endProgram();
}

// The answer's letter, when it is exactly one of the menu's twelve texts.
char menuLetter(std::string_view answer) {
  if (answer.size() != 1) return '\0';
  // A failed find gives npos, the largest value, so the smaller result is the match: "h" gives
  // npos and 2, and kLetters[2] is 'H'.
  const auto at = std::min(kLetters.find(answer[0]), kSmallLetters.find(answer[0]));
  return at == std::string_view::npos ? '\0' : kLetters[at];
}

}  // namespace

Step optionsMenu(SessionState& session) {
  auto& console = session.console;
  for (;;) {
    drawMenu(console);
    session.menuAnswer = console.promptText(kMenuPrompt, true);
    switch (menuLetter(session.menuAnswer)) {
      case 'N':
        runNotepad(session);
        break;
      case 'S':
        confirmShell(session);
        break;
      case 'H':
        showHelp(session);
        break;
      case 'B':
        return Step::askPrefix;
      case 'R':
        console.runProgram(kSetupProgram);
      case 'Q':
        sayFarewell(console);
      default:
        break;
    }
  }
}

}  // namespace zonedial
