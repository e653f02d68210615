#include "screens/local_screens.h"

#include <array>
#include <string_view>

#include "screens/block_text.h"

namespace zonedial {

namespace {

// Two parts that each start with background play, so the screen is drawn
// while the tune sounds.
constexpr std::string_view kLocalTune =
    "mb T180 o2 P2 P8 L8 GGG L2 E-"
    "mb P24 P8 L8 FFF L2 D";

// Rows A, A, B, C, D, E: "LOCAL" from column 22; patterns as in blockText.
constexpr std::array<std::string_view, 6> kLocalRows = {
    "                     |                            |      ",
    "                     |                            |      ",
    "                     |       _____  _____   ___   |      ",
    "                     |       #   #  #      #   #  |      ",
    "                     |       #   #  #      #^^^#  |      ",
    "                     ^^^^^^  ^^^^^  ^^^^^  ^   ^  ^^^^^^ ",
};

// What the two screens show, in words, for a front-end that cannot show it.
constexpr std::string_view kLocalTextWords = "LOCAL, in large letters";
constexpr std::string_view kLocalPictureWords =
    "Graphics picture: LOCAL, over a road drawn in perspective";

constexpr std::string_view kIsInGraphics = " is in ";
constexpr std::string_view kIsInText = "is in ";

// One step of the drawing: a drawLine of the given shape, or a circle with
// its centre at (x1, y1) and radius x2.
struct DrawingStep {
  int x1, y1, x2, y2, colour, shape;
};

constexpr int kLine = 0, kBox = 1, kFilledBox = 2, kCircle = -1;

// The panel with its frames, LOCAL, and the bar with its fan, in drawing order.
constexpr std::array<DrawingStep, 20> kDrawing = {{
    {0, 0, 620, 199, 3, kFilledBox}, {0, 0, 620, 199, 1, kBox},
    {0, 0, 620, 20, 1, kBox},        {185, 45, 185, 90, 4, kLine},
    {185, 90, 230, 90, 4, kLine},    {250, 80, 25, 0, 4, kCircle},
    {290, 70, 290, 90, 4, kLine},    {290, 70, 323, 70, 4, kLine},
    {290, 90, 323, 90, 4, kLine},    {330, 90, 330, 70, 4, kLine},
    {330, 70, 360, 70, 4, kLine},    {330, 80, 360, 80, 4, kLine},
    {360, 70, 360, 90, 4, kLine},    {370, 45, 370, 90, 4, kLine},
    {370, 90, 415, 90, 4, kLine},    {180, 100, 420, 100, 5, kLine},
    {180, 100, 1, 199, 5, kLine},    {420, 100, 640, 210, 5, kLine},
    {420, 100, 280, 240, 10, kLine}, {180, 100, 320, 240, 10, kLine},
}};

void draw(Console& console, const DrawingStep& step) {
  if (step.shape == kCircle) {
    console.drawCircle(step.x1, step.y1, static_cast<float>(step.x2), step.colour);
  } else {
    console.drawLine(step.x1, step.y1, step.x2, step.y2, step.colour, step.shape);
  }
}

}  // namespace

Step showLocal(SessionState& session) {
  if (session.GraphicsLevel == 1) return showLocalText(session);
  return showLocalGraphics(session);
}

Step showLocalGraphics(SessionState& session) {
  Console& console = session.console;
  console.setScreenMode(8);
  console.playMusic(kLocalTune);
  console.describePicture(kLocalPictureWords);
  for (const DrawingStep& step : kDrawing) draw(console, step);
  console.moveCursor(2, 2);
  console.printNumber(session.prefix);
  console.printInline(kIsInGraphics);
  console.printLine(session.cityName);
  console.pauseCount(10000);
  console.setScreenMode(0);
  console.setColors(15);
  return Step::askPrefix;
}

Step showLocalText(SessionState& session) {
  Console& console = session.console;
  console.playMusic(kLocalTune);
  console.clearScreen();
  console.printLine("");
  console.describePicture(kLocalTextWords);
  for (std::string_view row : kLocalRows) console.printLine(blockText(row));
  console.printLine("");
  console.moveCursor(1, 1);
  console.printNumber(session.prefix);
  console.printInline(kIsInText);
  console.printLine(session.cityName);
  console.moveCursor(8, 1);
  console.pauseCount(2000);
  return Step::askPrefix;
}

}  // namespace zonedial
