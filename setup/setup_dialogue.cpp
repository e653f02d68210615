/*
 * Walks the user through two questions and a confirmation, and hands the chosen codes back to the
 * caller. runSetupDialogue turns the current settings into optional defaults, then loops over
 * three screens: display type, home area, summary. askChoice and askDecision repeat until the
 * answer is one they accept, so the loop ends only by saving or leaving. Asking for a change goes
 * round again, with the answers just given as the new defaults.
 */
#include "setup/setup_dialogue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_choices.h"

namespace zonedial::setup {

namespace {

// The dialogue's texts.
constexpr std::string_view kTitle = "                              ZONEDIAL 2.0 Setup";
constexpr std::string_view kEdition = "                          Greater Brisavale Edition";
constexpr std::array<std::string_view, 2> kPurpose = {
    "This sets how ZONEDIAL shows its screens and the home area from which it",
    "checks your calls. Both are kept in Graphics.zd2 and config.zd2 here.",
};
constexpr std::string_view kDisplayHeading = "Display types:";
constexpr std::string_view kHomeHeading = "Home areas:";
constexpr std::string_view kDisplayQuestion = "Display type, C or E";
constexpr std::string_view kHomeQuestion = "Home area code";
constexpr std::string_view kDisplayComplaint = "Please type C or E.";
constexpr std::string_view kHomeComplaint = "Please type one of the codes listed above.";
constexpr std::string_view kConfirmQuestion =
    "Save and start ZONEDIAL (Y), change them (N), or leave without saving (Q)";
constexpr std::string_view kConfirmComplaint = "Please type Y, N or Q.";
constexpr std::string_view kNotSet = "not set";

// The program's blue-grey look: headings light blue, text grey, questions white.
constexpr int kBackground = 8;
constexpr int kHeadingColour = 9;
constexpr int kTextColour = 7;
constexpr int kQuestionColour = 15;

constexpr int kHomeColumns = 3;
// Three cells of 26 make 78 characters at most while the cell texts fit their width.
constexpr std::size_t kHomeColumnWidth = 26;

// Fills up with blanks but does not cut: a longer text comes back whole and pushes the columns
// after it to the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string describe(const Choice& choice) {
  return std::string(choice.code) + " (" + std::string(choice.name) + ")";
}

// A match from findChoice is not enough here: only a value equal to the choice's code is shown
// with its name, and any other is quoted back as it stands.
std::string describe(const std::optional<std::string>& value, std::span<const Choice> choices) {
  if (!value) return std::string(kNotSet);
  if (auto choice = findChoice(*value, choices); choice && choice->code == *value) {
    return describe(*choice);
  }
  return "\"" + *value + "\", which is not one of the choices";
}

// A value now set counts as a choice only when it is one exactly.
std::optional<Choice> currentChoice(const std::optional<std::string>& value,
                                    std::span<const Choice> choices) {
  if (!value) return std::nullopt;
  auto choice = findChoice(*value, choices);
  // An inexact match gives no default, so askChoice makes no offer of RETURN and the user has to
  // pick a code.
  if (choice && choice->code != *value) return std::nullopt;
  return choice;
}

// Leaves the text colours set, so callers can print their lines at once.
void drawHeading(Console& console) {
  console.clearScreen();
  console.setColors(kHeadingColour, kBackground);
  console.printLine(kTitle);
  console.printLine(kEdition);
  console.printLine("");
  console.setColors(kTextColour, kBackground);
}

// Three blanks and the code filled to four put the names in column 8, whether the code has one
// letter or two.
std::string choiceRow(const Choice& choice) {
  return "   " + padded(std::string(choice.code), 4) + std::string(choice.name);
}

void listDisplayTypes(Console& console) {
  console.printLine(kDisplayHeading);
  for (const Choice& choice : kDisplayTypes) console.printLine(choiceRow(choice));
  console.printLine("");
}

// The fourteen codes down three columns, in the program's order.
void listHomeAreas(Console& console) {
  console.printLine(kHomeHeading);
  // Rounds up so that the last codes get a row too: 14 codes in 3 columns give (14 + 2) / 3 = 5
  // rows.
  const std::size_t rows = (kHomeAreas.size() + kHomeColumns - 1) / kHomeColumns;
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line;
    // Steps by whole columns: row 0 takes entries 0, 5 and 10, while row 4 takes 4 and 9 and
    // stops, as 14 is past the end.
    for (std::size_t at = row; at < kHomeAreas.size(); at += rows) {
      line += padded(choiceRow(kHomeAreas[at]), kHomeColumnWidth);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    console.printLine(line);
  }
  console.printLine("");
}

// Asks until the answer is one of `choices`; RETURN takes `kept` when there is one.
Choice askChoice(Console& console, std::string_view question, std::span<const Choice> choices,
                 const std::optional<Choice>& kept, std::string_view complaint) {
  std::string prompt(question);
  if (kept) prompt += " (RETURN keeps " + std::string(kept->code) + ")";
  for (;;) {
    // Set again on each pass, because a complaint leaves the text colour behind.
    console.setColors(kQuestionColour, kBackground);
    const std::string answer = console.promptText(prompt, true);
    // Comes before findChoice, so that RETURN means the default; without a default the empty
    // answer is looked up like any other.
    if (answer.empty() && kept) return *kept;
    if (auto choice = findChoice(answer, choices)) return *choice;
    console.setColors(kTextColour, kBackground);
    console.printLine(complaint);
  }
}

enum class Decision { save, change, leave };

// Compares the answer exactly and has no default: an empty line or "no" brings the complaint and
// the question again.
Decision askDecision(Console& console) {
  for (;;) {
    console.setColors(kQuestionColour, kBackground);
    const std::string answer = console.promptText(kConfirmQuestion, true);
    if (answer == "Y" || answer == "y" || answer == "Yes" || answer == "yes" || answer == "YES") {
      return Decision::save;
    }
    if (answer == "N" || answer == "n") return Decision::change;
    if (answer == "Q" || answer == "q") return Decision::leave;
    console.setColors(kTextColour, kBackground);
    console.printLine(kConfirmComplaint);
  }
}

}  // namespace

DialogueResult runSetupDialogue(Console& console, const CurrentSettings& current) {
  // Both live outside the loop to carry answers over. If E is set and the user picks C and then N,
  // the next round offers C on RETURN, while "now set" still shows E from `current`.
  std::optional<Choice> display = currentChoice(current.display, kDisplayTypes);
  std::optional<Choice> home = currentChoice(current.home, kHomeAreas);
  for (;;) {
    drawHeading(console);
    for (std::string_view line : kPurpose) console.printLine(line);
    console.printLine("");
    console.printLine("Display type now set: " + describe(current.display, kDisplayTypes));
    console.printLine("Home area now set:    " + describe(current.home, kHomeAreas));
    console.printLine("");
    listDisplayTypes(console);
    display = askChoice(console, kDisplayQuestion, kDisplayTypes, display, kDisplayComplaint);

    drawHeading(console);
    console.printLine("Display type: " + describe(*display));
    console.printLine("");
    listHomeAreas(console);
    home = askChoice(console, kHomeQuestion, kHomeAreas, home, kHomeComplaint);

    drawHeading(console);
    console.printLine("Display type: " + describe(*display));
    console.printLine("Home area:    " + describe(*home));
    console.printLine("");
    switch (askDecision(console)) {
      case Decision::save:
        // The codes come from the choice, not from the typed answer.
        return {true, {std::string(display->code), std::string(home->code)}};
      case Decision::leave:
        // The settings are empty here, so a caller must look at `save` before using them.
        return {false, {}};
      case Decision::change:
        break;
    }
  }
}

}  // namespace zonedial::setup
