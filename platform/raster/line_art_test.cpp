#include "platform/raster/line_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace zonedial::platform {
namespace {

uint32_t at(const std::vector<uint32_t>& pixels, int size, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * size + x];
}

// A red horizontal bar across the middle of a 10-unit square, half covered
// on the right by a blue ring around (7, 5) and a translucent white stroke.
LineArt sample() {
  return {
      .side = 10,
      .strokes = {
          {.x1 = 2, .y1 = 5, .x2 = 8, .y2 = 5, .width = 2, .colour = 0xFF0000},
          {.x1 = 7, .y1 = 5, .radius = 2, .width = 1, .colour = 0x0000FF},
          {.x1 = 5, .y1 = 1, .x2 = 5, .y2 = 2, .width = 1, .colour = 0xFFFFFF, .opacity = 0.5f}}};
}

TEST(LineArt, DrawsStrokesInOrderOnTransparency) {
  const int size = 20;  // two pixels a unit
  const std::vector<uint32_t> pixels = drawLineArt(sample(), size);
  ASSERT_EQ(pixels.size(), 400u);
  const struct {
    int x, y;
    uint32_t want;
  } cases[] = {
      {0, 0, 0x00000000},    // nothing drawn: transparent
      {19, 19, 0x00000000},  //
      {6, 9, 0xFFFF0000},    // inside the bar
      {6, 10, 0xFFFF0000},   // the bar's other row
      {10, 9, 0xFF0000FF},   // the ring's left side, over the bar
      {17, 10, 0xFF0000FF},  // the ring's right side
      {14, 6, 0xFF0000FF},   // the ring's top, where there is no bar
      {13, 9, 0xFFFF0000},   // the bar inside the ring
  };
  for (const auto& c : cases) {
    EXPECT_EQ(at(pixels, size, c.x, c.y), c.want) << c.x << "," << c.y;
  }
  // Half-opaque white; the bar's end is round and anti-aliased.
  EXPECT_EQ(at(pixels, size, 10, 3) >> 24, 128u);
  EXPECT_EQ(at(pixels, size, 10, 3) & 0xFFFFFF, 0xFFFFFFu);
  const uint32_t edge = at(pixels, size, 2, 9) >> 24;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
}

// Strokes are as wide as a share of the picture, so the covered share stays
// the same at every size.
TEST(LineArt, StrokesScaleWithTheSize) {
  auto covered = [](int size) {
    const std::vector<uint32_t> pixels = drawLineArt(sample(), size);
    double alpha = 0;
    for (uint32_t pixel : pixels) alpha += pixel >> 24;
    return alpha / 255 / (static_cast<double>(size) * size);
  };
  const double small = covered(16), large = covered(128);
  EXPECT_GT(small, 0.05);
  EXPECT_NEAR(small, large, 0.01);
}

TEST(LineArt, WritesTheSameStrokesAsSvg) {
  const std::string svg = lineArtSvg(sample());
  EXPECT_NE(svg.find("viewBox=\"0 0 10 10\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<line x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" stroke-linecap=\"round\" "
                     "stroke=\"#ff0000\" stroke-width=\"2\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<circle cx=\"7\" cy=\"5\" r=\"2\" fill=\"none\" stroke=\"#0000ff\" "
                     "stroke-width=\"1\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("stroke-opacity=\"0.5\""), std::string::npos) << svg;
  EXPECT_LT(svg.find("#ff0000"), svg.find("#0000ff"));  // drawn in order
}

}  // namespace
}  // namespace zonedial::platform
