/*
 * Puts up the opening screens through the session's console: credits, disclaimer, and a title in
 * block letters or in graphics. The text title prints two bands of patterns through blockText and
 * returns the next step; the graphics title switches to mode 8, draws, switches back and returns
 * nothing. Its logo goes from stroke tables to a flat list of shapes, which is then drawn one by
 * one. Colours set by one screen stay in force for the next.
 */
#include "screens/start_screens.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "screens/block_text.h"

namespace zonedial {

namespace {

// --- credits and disclaimer -------------------------------------------------------

constexpr std::string_view kCreditsLine1 = "                ";
constexpr std::string_view kCreditsLine2 =
    "                                  of                    ";
// Kept apart from the name so that the indent is printed before setColors(4, 8) and only the name
// takes those colours.
constexpr std::string_view kCompanyIndent = "           ";
constexpr std::string_view kCompany = " TALMOREX ";

constexpr std::array<std::string_view, 3> kDisclaimer = {
    "          The author assumes no responsibility for any errors in",
    "          this program.  I have tried to make this program error-free,",
    "          but one or two errors might have slipped past me. ",
};

// --- text title ---------------------------------------------------------------------

// "ZONE" from column 22 and "DIAL" from column 30, six rows each; patterns as in blockText.
constexpr std::array<std::string_view, 6> kUpperBand = {
    "                     ______   _____   _     _  ______",
    "                        _^   #     #  #^_   #  #",
    "                       _^    #     #  # ^_  #  #____",
    "                      _^     #     #  #  ^_ #  #",
    "                     _^      #     #  #   ^_#  #",
    "                     ^^^^^^   ^^^^^   ^     ^  ^^^^^^",
};
constexpr std::array<std::string_view, 6> kLowerBand = {
    "                             _____    ___   _____   _",
    "                             #    ^_   #   #     #  #",
    "                             #     #   #   #     #  #",
    "                             #     #   #   #^^^^^#  #",
    "                             #    _^   #   #     #  #",
    "                             ^^^^^    ^^^  ^     ^  ^^^^^^",
};
constexpr std::string_view kTitleWords = "ZONEDIAL 2.0 title: ZONE DIAL in large letters";
constexpr std::string_view kTitleName = "                                          Zonedial 2.0";
constexpr std::string_view kTitleEdition =
    "                                    Greater Brisavale Edition";

// --- graphics title -----------------------------------------------------------------

constexpr std::string_view kLogoWords = "Graphics title: ZONE DIAL in coloured letters";

constexpr std::string_view kVersionLine =
    "                                                              Version 2.0";
constexpr std::string_view kEditionLine =
    "                                                  Greater Brisavale Edition";

struct Stroke {
  int x1, y1, x2, y2;
};

struct LogoLetter {
  int colour;
  std::vector<Stroke> strokes;
};

// Upper band: tall letters from y 35, small ones from y 60, baseline 80; its
// "o" is the band's one circle. Lower band: tall from y 90, small from y 110,
// baseline 130. Letters are built like a seven-segment display so that the
// thin lines stay legible at 640x200.
const LogoLetter& letterZ() {
  static const LogoLetter z{1, {{95, 35, 138, 35}, {138, 35, 95, 80}, {95, 80, 138, 80}}};
  return z;
}
// The centre height 70 is midway between the small letters' top at 60 and the baseline at 80, and
// x 170 falls between the Z, ending at 138, and the n, starting at 210.
constexpr int kCircleX = 170, kCircleY = 70, kCircleColour = 2;
constexpr float kCircleRadius = 25;

// Built on the first call and kept until the program ends, so the reference stays valid. The table
// order is the drawing order. The i is a stem from y 110 to 130 and a dot from 98 to 102.
const std::vector<LogoLetter>& lettersAfterCircle() {
  static const std::vector<LogoLetter> letters = {
      {3, {{210, 60, 210, 80}, {210, 60, 248, 60}, {248, 60, 255, 66}, {255, 66, 255, 80}}},  // n
      {4,
       {{270, 60, 325, 60},
        {270, 60, 270, 80},
        {270, 70, 325, 70},
        {325, 60, 325, 70},
        {270, 80, 325, 80}}},  // e
      {6,
       {{200, 90, 200, 130},
        {200, 90, 232, 90},
        {232, 90, 250, 103},
        {250, 103, 250, 117},
        {250, 117, 232, 130},
        {232, 130, 200, 130}}},                           // D
      {13, {{270, 110, 270, 130}, {270, 98, 270, 102}}},  // i
      {9,
       {{290, 110, 340, 110},
        {340, 110, 340, 130},
        {290, 120, 340, 120},
        {290, 120, 290, 130},
        {290, 130, 340, 130}}},                                                 // a
      {10, {{365, 90, 365, 125}, {365, 125, 371, 130}, {371, 130, 385, 130}}},  // l
  };
  return letters;
}

// Radius 0 marks a line for drawTitleLogo. The first stroke of the Z becomes colour 1 from (95,
// 35) to (138, 35).
void appendLetter(std::vector<LogoShape>& shapes, const LogoLetter& letter) {
  for (const Stroke& s : letter.strokes)
    shapes.push_back({letter.colour, s.x1, s.y1, s.x2, s.y2, 0});
}

}  // namespace

// Returns a new list each time: 3 strokes of the Z, the circle, then 25 strokes of the other
// letters, 29 shapes in all.
std::vector<LogoShape> titleLogoShapes() {
  std::vector<LogoShape> shapes;
  appendLetter(shapes, letterZ());
  // Both points hold the centre; the drawing reads only the first, with the radius.
  shapes.push_back({kCircleColour, kCircleX, kCircleY, kCircleX, kCircleY, kCircleRadius});
  for (const LogoLetter& letter : lettersAfterCircle()) appendLetter(shapes, letter);
  return shapes;
}

// Sets no mode itself, so the caller must have chosen graphics first.
void drawTitleLogo(Console& console) {
  for (const LogoShape& shape : titleLogoShapes()) {
    if (shape.radius > 0) {
      console.drawCircle(shape.x1, shape.y1, shape.radius, shape.colour);
    } else {
      console.drawLine(shape.x1, shape.y1, shape.x2, shape.y2, shape.colour, 0);
    }
  }
}

void showCredits(SessionState& session) {
  Console& console = session.console;
  console.printLine(kCreditsLine1);
  console.printLine(kCreditsLine2);
  console.printInline(kCompanyIndent);
  console.setColors(4, 8);
  console.printLine(kCompany);
}

void showDisclaimer(SessionState& session) {
  Console& console = session.console;
  console.setColors(1);
  for (int i = 0; i < 3; ++i) console.printLine("");
  console.setColors(3);
  for (std::string_view line : kDisclaimer) console.printLine(line);
}

// Drawn in the colours already in force; foreground 15 is set only after the pause, for the prompt
// that follows.
Step showTextTitle(SessionState& session) {
  Console& console = session.console;
  console.clearScreen();
  // 78 spaces stay below the 80 columns, so this takes a single row. With the blank line, twelve
  // letter rows and two title lines, 16 rows are used and nothing scrolls.
  console.printLine(std::string(78, ' '));
  console.printLine("");
  console.describePicture(kTitleWords);
  for (std::string_view row : kUpperBand) console.printLine(blockText(row));
  for (std::string_view row : kLowerBand) console.printLine(blockText(row));
  console.printLine(kTitleName);
  console.printLine(kTitleEdition);
  console.pauseCount(5000);
  console.setColors(15);
  return Step::askPrefixAfterTitle;
}

void showGraphicsTitle(SessionState& session) {
  Console& console = session.console;
  console.clearScreen();
  console.setScreenMode(8);
  console.describePicture(kLogoWords);
  drawTitleLogo(console);
  console.setColors(3);
  console.printLine(kVersionLine);
  console.printInline(kEditionLine);
  console.printLine("");
  console.pauseCount(2001);
  console.clearScreen();
  console.setScreenMode(0);
  // Set after the return to mode 0, where only the low three bits of the background show: 8
  // appears as 0, black.
  console.setColors(15, 8);
}

}  // namespace zonedial
