/*
 * Runs the interactive session as a chain of steps. startUp prepares the console and gives the
 * first step; after that each step does its part and returns the next one, which runStep
 * dispatches. The steps pass data only through the shared session, where askPrefixAgain leaves the
 * typed number for the steps that follow.
 */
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
// The runs of blanks fill out the 80-column rows: the first row is 75 characters and five blanks,
// so "seven" starts the second row and no word is split.
constexpr std::string_view kComplaint =
    "This program requires a three digit number, not one, not two, not four, not     seven, not "
    "eleven, just three.  If you would be so kind, please reenter your    number.";

constexpr int kPromptForeground = 13, kPromptBackground = 8, kAnswerForeground = 15;

// Any DisplayType other than "C" or "E" gets the text title too, but leaves GraphicsLevel as it
// was.
Step showTitle(SessionState& session) {
  if (session.DisplayType == "C") {
    session.GraphicsLevel = 1;
    return showTextTitle(session);
  }
  if (session.DisplayType == "E") {
    session.GraphicsLevel = 2;
    showGraphicsTitle(session);
    return Step::askPrefixAfterTitle;
  }
  return showTextTitle(session);
}

Step complainAboutDigits(Console& console) {
  console.printLine("");
  console.printLine(kComplaint);
  console.printLine("");
  return Step::askPrefixAgain;
}

}  // namespace

// The trap holds a reference to session, so session must live as long as the console can call it.
Step startUp(SessionState& session) {
  Console& console = session.console;
  // First, so that a failure of every later step, the settings files included, is handled.
  console.setErrorTrap([&session] { handleTrappedError(session); });
  console.setDataRecords(directoryStream());
  session.DisplayType = readSetting(console, kDisplayFile);
  session.HomeCode = readSetting(console, kHomeFile);
  console.clearScreen();
  showCredits(session);
  console.pauseCount(1500);
  console.clearScreen();
  showDisclaimer(session);
  console.pauseCount(7500);
  console.clearScreen();
  return showTitle(session);
}

Step askPrefixAfterTitle(SessionState& session) {
  session.console.printLine(std::string(80, ' '));
  return Step::askPrefix;
}

Step askPrefix(SessionState& session) {
  Console& console = session.console;
  console.clearScreen();
  // Puts the directory data back at its first record for the next search. A number refused by the
  // range check returns to askPrefixAgain and skips this step.
  console.rewindData();
  console.printLine("");
  console.printLine(kBanner);
  return Step::askPrefixAgain;
}

Step askPrefixAgain(SessionState& session) {
  Console& console = session.console;
  console.printLine(kQuestion);
  console.setColors(kPromptForeground, kPromptBackground);
  console.printLine(std::string(28, ' '));
  session.prefix = console.promptNumber("", true);
  // 0 and 99 are tested before the range, which would refuse 0 and let 99 through as a prefix.
  // endProgram leaves by an exception, so 0 never reaches the tests below.
  if (session.prefix == 0) {
    console.clearScreen();
    console.endProgram();
  }
  if (session.prefix == 99) return Step::optionsMenu;
  // Set before the range test, so the complaint also appears in the answer colour.
  console.setColors(kAnswerForeground);
  if (session.prefix > 999 || session.prefix < 99) return complainAboutDigits(console);
  return Step::findCity;
}

Step runStep(SessionState& session, Step step) {
  switch (step) {
    case Step::askPrefixAfterTitle:
      return askPrefixAfterTitle(session);
    case Step::askPrefix:
      return askPrefix(session);
    case Step::askPrefixAgain:
      return askPrefixAgain(session);
    case Step::findCity:
      return findCity(session);
    case Step::checkLocalArea:
      return checkLocalArea(session);
    case Step::showNotLocal:
      return showNotLocal(session);
    case Step::showLocal:
      return showLocal(session);
    case Step::optionsMenu:
      return optionsMenu(session);
  }
  return Step::askPrefix;  // not reached: every step is handled above
}

// Steps return to this loop instead of calling each other, so a long session does not deepen the
// stack.
void runPromptLoop(SessionState& session) {
  Step step = startUp(session);
  for (;;) step = runStep(session, step);
}

}  // namespace zonedial
