/*
 * Runs setting texts through pixelsSetting and chooseRenderer together, against terminals that
 * offer nothing, sixel, kitty graphics or both. It also checks which settings need the graphics
 * query at all.
 */
#include "frontends/terminal/pixels/pixel_renderer.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(PixelRenderer, ChosenFromSettingAndReplies) {
  TerminalReplies none;
  TerminalReplies sixel;
  sixel.attributes = sixel.sixel = true;
  TerminalReplies kitty;
  kitty.attributes = kitty.kittyGraphics = true;
  TerminalReplies both = sixel;
  both.kittyGraphics = true;
  struct Case {
    const char* setting;
    TerminalReplies replies;
    PictureRenderer expected;
  };
  // Forced settings are paired with replies that would lead elsewhere, such as "cells" on a
  // terminal with both protocols, to show that the setting wins. Unset, unknown and upper-case
  // texts must follow the replies.
  const Case cases[] = {
      {nullptr, none, PictureRenderer::braille},    {"", sixel, PictureRenderer::sixel},
      {"auto", kitty, PictureRenderer::kitty},      {"auto", both, PictureRenderer::kitty},
      {"bogus", sixel, PictureRenderer::sixel},     {"cells", both, PictureRenderer::braille},
      {"blocks", both, PictureRenderer::quadrants}, {"sixel", none, PictureRenderer::sixel},
      {"kitty", sixel, PictureRenderer::kitty},     {"KITTY", none, PictureRenderer::braille},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseRenderer(pixelsSetting(c.setting), c.replies), c.expected)
        << (c.setting ? c.setting : "(unset)");
  }
  EXPECT_TRUE(asksForGraphics(pixelsSetting("auto")));
  // A forced setting never looks at the replies, so asking would be pointless.
  EXPECT_FALSE(asksForGraphics(pixelsSetting("cells")));
  EXPECT_FALSE(asksForGraphics(pixelsSetting("sixel")));
}

}  // namespace
}  // namespace zonedial::platform
