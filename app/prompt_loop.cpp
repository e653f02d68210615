#include "app/prompt_loop.h"

#include <string>
#include <string_view>

#include "app/error_handler.h"
#include "directory/directory_stream.h"
#include "directory/prefix_lookup.h"
#include "options/options_menu.h"
#include "screens/local_screens.h"
#include "screens/start_screens.h"
#include "settings/settings_files.h"

namespace zonedial {

namespace {

constexpr std::string_view kBanner = "                            GREATER BRISAVALE EDITION";
// The question fills its row and leaves a row of blanks below it.
constexpr std::string_view kQuestion =
    "What are the first 3 digits? (Type RETURN or 0 to exit, 99 for option menu)"
    "                                                   ";
constexpr std::string_view kComplaint =
    "This program requires a three digit number, not one, not two, not four, not     seven, not "
    "eleven, just three.  If you would be so kind, please reenter your    number.";

constexpr int kPromptForeground = 13, kPromptBackground = 8, kAnswerForeground = 15;

Entry showTitle(Program& program) {
  if (program.DisplayType == "C") {
    program.GraphicsLevel = 1;
    return showTextTitle(program);
  }
  if (program.DisplayType == "E") {
    program.GraphicsLevel = 2;
    showGraphicsTitle(program);
    return Entry::askPrefixAfterTitle;
  }
  return showTextTitle(program);
}

Entry complainAboutDigits(Console& console) {
  console.printLine("");
  console.printLine(kComplaint);
  console.printLine("");
  return Entry::askPrefixAgain;
}

}  // namespace

Entry startUp(Program& program) {
  Console& console = program.console;
  // First, so that a failure of every later step, the settings files included, is handled.
  console.setErrorTrap([&program] { handleTrappedError(program); });
  console.setDataRecords(directoryStream());
  program.DisplayType = readSetting(console, kDisplayFile);
  program.HomeCode = readSetting(console, kHomeFile);
  console.clearScreen();
  showCredits(program);
  console.pauseCount(1500);
  console.clearScreen();
  showDisclaimer(program);
  console.pauseCount(7500);
  console.clearScreen();
  return showTitle(program);
}

Entry askPrefixAfterTitle(Program& program) {
  program.console.printLine(std::string(80, ' '));
  return Entry::askPrefix;
}

Entry askPrefix(Program& program) {
  Console& console = program.console;
  console.clearScreen();
  console.rewindData();
  console.printLine("");
  console.printLine(kBanner);
  return Entry::askPrefixAgain;
}

Entry askPrefixAgain(Program& program) {
  Console& console = program.console;
  console.printLine(kQuestion);
  console.setColors(kPromptForeground, kPromptBackground);
  console.printLine(std::string(28, ' '));
  program.prefix = console.promptNumber("", true);
  if (program.prefix == 0) {
    console.clearScreen();
    console.endProgram();
  }
  if (program.prefix == 99) return Entry::optionsMenu;
  console.setColors(kAnswerForeground);
  if (program.prefix > 999 || program.prefix < 99) return complainAboutDigits(console);
  return Entry::findCity;
}

Entry runEntry(Program& program, Entry entry) {
  switch (entry) {
    case Entry::askPrefixAfterTitle:
      return askPrefixAfterTitle(program);
    case Entry::askPrefix:
      return askPrefix(program);
    case Entry::askPrefixAgain:
      return askPrefixAgain(program);
    case Entry::findCity:
      return findCity(program);
    case Entry::checkLocalArea:
      return checkLocalArea(program);
    case Entry::showNotLocal:
      return showNotLocal(program);
    case Entry::showLocal:
      return showLocal(program);
    case Entry::optionsMenu:
      return optionsMenu(program);
  }
  return Entry::askPrefix;  // not reached: every entry is handled above
}

void runZonedial(Program& program) {
  Entry entry = startUp(program);
  for (;;) entry = runEntry(program, entry);
}

}  // namespace zonedial
