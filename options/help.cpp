#include "options/help.h"

#include <array>
#include <string_view>

namespace zonedial {

namespace {

// The help text; an empty entry is a blank line.
constexpr std::array<std::string_view, 17> kFirstPart = {
    "                           Zonedial Help",
    "",
    "Zonedial is a fairly simple and self-explanatory program. After",
    "the Title Page, you will be asked to enter a dialing prefix. The",
    "prefix of a phone number is the first three digits (not including the",
    "area code). So if you wanted to check the phone number 555-9999, then",
    "you would enter 555 as your prefix. Also available on this screen is",
    "the option to quit (press 0) and the choice to view the extra options",
    "that Zonedial offers (press 99).",
    "",
    "The extra options are as follows:",
    "",
    "  Notepad: This is a line editor that will allow you to write and",
    "           read ASCII text messages. It is a self-explanatory program,",
    "           and is completely menu-driven.",
    "",
    "Press any key to continue...",
};

// The size must match the entries: one too many fails to compile, and one too few leaves an empty
// view at the end, which shows as a blank line after the key prompt.
constexpr std::array<std::string_view, 15> kSecondPart = {
    "",
    "  Shell to DOS: This option TEMPORARILY exits you from Zonedial,",
    "  into DOS. Zonedial is, however, retained in memory during the",
    "  shell, and you thus may not be able to execute programs that require",
    "  large amounts of RAM (Random Access Memory). Please note that is",
    "  NOT to be used for permanent exiting. The Quit option should be used",
    "  for that.",
    "",
    "  Other than that, the options are pretty much self-explanatory. The",
    "  quit option obviously ends your Zonedial session, and the",
    "  Return to Zonedial option takes you back to the original option",
    "  screen which asks you for the dialing prefix.",
    "",
    "",
    "Press any key to return to Zonedial...",
};

template <std::size_t N>
void printLines(Console& console, const std::array<std::string_view, N>& lines) {
  for (const auto line : lines) console.printLine(line);
}

}  // namespace

void showHelp(SessionState& session) {
  auto& console = session.console;
  console.clearScreen();
  printLines(console, kFirstPart);
  // Any key ends each page, an extended key too; a key typed earlier at once.
  console.waitKey();
  printLines(console, kSecondPart);
  console.waitKey();
}

}  // namespace zonedial
