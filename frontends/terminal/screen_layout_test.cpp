/*
 * Checks the centring at and around the smallest terminal that fits, and the wording and width of
 * the message for smaller ones.
 */
#include "frontends/terminal/screen_layout.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(ScreenLayout, CentresTheScreenOrRefusesASmallTerminal) {
  struct Case {
    int rows, columns;
    bool fits;
    int top, left;
  };
  const Case cases[] = {
      {25, 80, true, 0, 0},  {30, 100, true, 2, 10}, {26, 81, true, 0, 0},
      {24, 80, false, 0, 0}, {25, 79, false, 0, 0},  {0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const ScreenLayout layout = layoutFor(c.rows, c.columns);
    EXPECT_EQ(layout.fits, c.fits) << c.rows << "x" << c.columns;
    // The offsets have meaning only when the screen fits, so the refused cases do not check them.
    if (c.fits) {
      EXPECT_EQ(layout.top, c.top);
      EXPECT_EQ(layout.left, c.left);
    }
  }
}

TEST(ScreenLayout, MessageNamesBothSizesAndFitsTheWidth) {
  const auto lines = tooSmallMessage(20, 70);
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  EXPECT_NE(all.find("80x25"), std::string::npos) << all;
  EXPECT_NE(all.find("70x20"), std::string::npos) << all;
  // At ten columns every line of the message is too long, so this exercises the cutting.
  for (const auto& line : tooSmallMessage(5, 10)) EXPECT_LE(line.size(), 10u) << line;
}

}  // namespace
}  // namespace zonedial::platform
