/*
 * Draws the graphics title into a scripted front end and scans the screen captured as the first
 * pause began, so the check sees the finished logo before the title goes back to text mode. Every
 * lit pixel below the text rows must fall in one of two bands and carry one of that band's
 * colours. The same scan gathers the colours seen and the extent of the circle, which are compared
 * at the end.
 */
#include "screens/start_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "console/console.h"
#include "console/testing/scripted_frontend.h"
#include "platform/files/memory_file_system.h"

namespace zonedial {
namespace {

struct Band {
  int left, right, top, bottom;
  std::set<int> colours;
};

// The logo keeps to its two bands, each letter in its band's colours, the
// upper band's circle in colour 2 around (170, 70).
TEST(GraphicsTitle, LogoKeepsToItsBands) {
  fakes::ScriptedFrontend camera;  // keeps the screen as the first pause began
  platform::MemoryFileSystem files;
  Console console(camera, files, {});
  SessionState session(console);
  showGraphicsTitle(session);
  ASSERT_TRUE(camera.firstPause);
  const platform::VideoMemory& screen = *camera.firstPause;
  ASSERT_EQ(screen.mode, 8);

  // Bounds are inclusive. The two colour sets share no number, so a colour alone tells which band
  // a pixel belongs to.
  const Band upper{95, 325, 35, 80, {1, 2, 3, 4}};
  const Band lower{200, 385, 90, 130, {6, 13, 9, 10}};
  std::set<int> upperSeen, lowerSeen;
  // The extremes start inside out, so the first pixel of colour 2 replaces all four.
  int circleLeft = 640, circleRight = -1, circleTop = 200, circleBottom = -1;
  constexpr int kBelowTextRows = 2 * platform::kCellPixels;
  for (int y = kBelowTextRows; y < platform::kPixelHeight; ++y) {
    for (int x = 0; x < platform::kPixelWidth; ++x) {
      const int colour = screen.pixel(x, y);
      if (colour == 0) continue;
      const bool inUpper = x >= upper.left && x <= upper.right && y >= upper.top &&
                           y <= upper.bottom && upper.colours.contains(colour);
      const bool inLower = x >= lower.left && x <= lower.right && y >= lower.top &&
                           y <= lower.bottom && lower.colours.contains(colour);
      ASSERT_TRUE(inUpper || inLower) << "colour " << colour << " at " << x << "," << y;
      (inUpper ? upperSeen : lowerSeen).insert(colour);
      if (colour == 2) {
        circleLeft = std::min(circleLeft, x);
        circleRight = std::max(circleRight, x);
        circleTop = std::min(circleTop, y);
        circleBottom = std::max(circleBottom, y);
      }
    }
  }
  // The scan shows that no colour strays; these two show that none is absent.
  EXPECT_EQ(upperSeen, upper.colours);
  EXPECT_EQ(lowerSeen, lower.colours);
  // Centre 170 with 25 pixels to each side gives 145 and 195.
  EXPECT_EQ(circleLeft, 145);
  EXPECT_EQ(circleRight, 195);
  EXPECT_EQ((circleTop + circleBottom) / 2, 70);
}

}  // namespace
}  // namespace zonedial
