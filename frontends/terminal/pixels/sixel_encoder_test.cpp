/*
 * Decodes the encoder's output and compares it pixel by pixel with the source picture, margin
 * included. The expected colours go through the same whole-percent rounding that the registers do,
 * as the palette's exact values do not all survive it. Smaller tests pin the rounding and the size
 * of a plain picture.
 */
#include "frontends/terminal/pixels/sixel_encoder.h"

#include <gtest/gtest.h>

#include "frontends/terminal/pixels/testing/picture_decoders.h"
#include "platform/raster/raster.h"

namespace zonedial::platform {
namespace {

// A picture with every colour, lines one pixel thin, text and the screen's edges.
PictureIndexes testPicture() {
  VideoMemory screen;
  screen.mode = 8;
  drawLine(screen, 0, 0, 620, 199, 3, 2);
  drawLine(screen, 0, 0, 620, 199, 1, 1);
  drawCircle(screen, 250, 80, 25, 4);
  drawLine(screen, 180, 100, 1, 199, 5, 0);
  // Draws with each index from 0 to 15 near the right edge.
  for (int c = 0; c < 16; ++c) drawLine(screen, 630 + c % 10, c, 639, 199 - c, c, 0);
  drawGlyph8x8(screen, 2, 2, 'L', 15);
  drawGlyph8x8(screen, 25, 80, 'Z', 14);
  return pictureOf(screen);
}

// The colour a terminal shows for a palette entry drawn in sixel.
int64_t sixelColour(uint8_t index) {
  const uint32_t rgb = kPalette[index];
  auto channel = [](uint32_t v) {
    // The added 50 rounds to the nearest. Channel 0xAA (170) becomes 67 percent and comes back as
    // 171, so comparing with the palette itself would fail.
    return static_cast<int64_t>((sixelPercent(v & 0xFF) * 255 + 50) / 100);
  };
  return channel(rgb >> 16) << 16 | channel(rgb >> 8) << 8 | channel(rgb);
}

TEST(SixelEncoder, DecodesToThePicturePixelForPixel) {
  const PictureIndexes picture = testPicture();
  // 9x18, 10x20, 17x35 and 24x33 place the picture inside a cell, at (4, 7), (0, 10), (6, 2) and
  // (8, 12), so the padding is exercised too.
  for (const auto& cell : {std::pair{8, 16}, {10, 20}, {9, 18}, {17, 35}, {24, 33}}) {
    const PictureGeometry g = *geometryFor(cell.first, cell.second);
    const testing::DecodedImage image = testing::decodeSixel(encodeSixel(picture, g));
    ASSERT_EQ(image.width, g.insideX() + g.width());
    ASSERT_EQ(image.height, g.insideY() + g.height());
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool pad = x < g.insideX() || y < g.insideY();
        const int64_t expected =
            sixelColour(pad ? 0 : scaledPixel(picture, g, x - g.insideX(), y - g.insideY()));
        // Each wrong pixel is counted, but only the first five are reported.
        if (image.at(x, y) != expected && wrong++ < 5) {
          ADD_FAILURE() << cell.first << "x" << cell.second << " pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SixelEncoder, PercentsAreTheNearest) {
  struct Case {
    int channel, percent;
  };
  // 1 and 2 lie on either side of half a percent: 227 / 255 is 0 and 327 / 255 is 1.
  const Case cases[] = {{0, 0}, {0x55, 33}, {0xAA, 67}, {0xFF, 100}, {1, 0}, {2, 1}, {128, 50}};
  for (const Case& c : cases) EXPECT_EQ(sixelPercent(c.channel), c.percent) << c.channel;
}

TEST(SixelEncoder, SixteenRegistersAndRunsForPlainAreas) {
  PictureIndexes plain{};
  plain.fill(3);
  const std::string bytes = encodeSixel(plain, *geometryFor(8, 16));
  EXPECT_NE(bytes.find("#15;2;100;100;100"), std::string::npos);
  EXPECT_EQ(bytes.find("#16"), std::string::npos);
  // '~' is 63 + 63, all six rows set, so one run covers the full width of a band.
  EXPECT_NE(bytes.find("#3!640~"), std::string::npos);
  EXPECT_LT(bytes.size(), 1500u);  // 67 bands of one run each, plus the registers
}

}  // namespace
}  // namespace zonedial::platform
