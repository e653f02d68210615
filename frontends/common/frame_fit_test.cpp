/*
 * Checks where fitFrame() puts the frame and what FrameScaler draws there. The drawing tests build
 * a frame from a colour function, draw it into a window prefilled with a marker and compare pixels
 * with values worked out separately, or with a second, complete drawing.
 */
#include "frontends/common/frame_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace zonedial::platform {
namespace {

using Pixels = std::vector<uint32_t>;

TEST(FrameFit, WholeScalesFromTheFrameUpAndItsShapeBelow) {
  struct Case {
    int width, height;
    PixelRect want;
  };
  // 640x399 is one row short of scale 1, so it is scaled down: 399 * 640 / 400 gives width 638,
  // with one border column on each side.
  const Case cases[] = {
      {640, 400, {0, 0, 640, 400}},
      {1280, 800, {0, 0, 1280, 800}},
      {1300, 900, {10, 50, 1280, 800}},     // centred
      {1919, 1199, {319, 199, 1280, 800}},  // not yet three times
      {2000, 500, {680, 50, 640, 400}},     // the height decides
      {500, 300, {10, 0, 480, 300}},        // smaller: scaled down in the frame's proportions
      {600, 380, {0, 2, 600, 375}},
      {320, 200, {0, 0, 320, 200}},
      {640, 399, {1, 0, 638, 399}},
      {2000, 300, {760, 0, 480, 300}},
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {}},
      {-5, 100, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitFrame(c.width, c.height), c.want) << c.width << "x" << c.height;
  }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
Pixels frameOf(uint32_t (*colourAt)(int x, int y)) {
  Pixels frame(kFramePixels);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) frame[y * kFrameWidth + x] = colourAt(x, y);
  }
  return frame;
}

struct Window {
  int width, height;
  Pixels pixels;
  // The marker is not black, so a border pixel that drawAll() failed to clear would show.
  Window(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xDEADBEEF) {}
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

TEST(FrameFit, WholeScalesRepeatEveryPixelAndBlackenTheRest) {
  // y stays below 1000, so every frame pixel has its own value and a pixel taken from the wrong
  // place cannot match.
  const Pixels frame = frameOf([](int x, int y) { return static_cast<uint32_t>(x * 1000 + y); });
  for (const auto& [w, h] : {std::pair{640, 400}, {1300, 900}, {1920, 1200}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const FrameScaler scaler(w, h);
    Window window(w, h);
    scaler.drawAll(frame, window.pixels.data(), w);
    const PixelRect view = scaler.view();
    const int scale = view.width / kFrameWidth;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inside =
            x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height;
        // Undoes the scaling: at 1300x900 the view starts at (10, 50) with scale 2, so window
        // pixel (13, 52) must show frame pixel (1, 1).
        const uint32_t want =
            inside ? frame[((y - view.y) / scale) * kFrameWidth + (x - view.x) / scale] : 0;
        ASSERT_EQ(window.at(x, y), want) << x << "," << y;
      }
    }
  }
}

// Weights that do not add up to one show as a tint or a darkening.
TEST(FrameFit, ScalingDownKeepsAPlainColourExactly) {
  // The three channels differ, so swapped channels would show as well.
  const Pixels frame = frameOf([](int, int) { return 0xFFAA55u; });
  for (const auto& [w, h] : {std::pair{500, 300}, {333, 208}, {639, 399}, {7, 5}, {1, 1}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const FrameScaler scaler(w, h);
    Window window(w, h);
    scaler.drawAll(frame, window.pixels.data(), w);
    const PixelRect view = scaler.view();
    // Only the view is compared, as the border around it is black.
    for (int y = view.y; y < view.y + view.height; ++y) {
      for (int x = view.x; x < view.x + view.width; ++x) ASSERT_EQ(window.at(x, y), 0xFFAA55u);
    }
  }
}

TEST(FrameFit, ScalingDownAveragesWhatEachPixelCovers) {
  // One-pixel lines of white on black: at half size every pixel is half of each.
  const Pixels frame = frameOf([](int x, int y) { return (x + y) % 2 == 0 ? 0xFFFFFFu : 0u; });
  const FrameScaler scaler(320, 200);
  Window window(320, 200);
  scaler.drawAll(frame, window.pixels.data(), 320);
  // Each window pixel covers a 2x2 block with two white pixels, each weighing 128 * 128. 255 *
  // 32768 plus the rounding half shifts down to 128, or 0x80.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(window.at(x, y), 0x808080u) << x << "," << y;
  }
}

// Redrawing only the part that changed gives what drawing everything gives.
TEST(FrameFit, APartRedrawnMatchesTheWholeRedrawn) {
  // The first cell, its diagonal neighbour, the last cell and a block of 3x3 cells.
  const PixelRect parts[] = {{0, 0, 8, 16}, {8, 16, 8, 16}, {632, 384, 8, 16}, {80, 32, 24, 48}};
  // At 101x63 the view is 100 wide, so a cell spans 1.25 window pixels and shares some with its
  // neighbours. A target rounded inwards would leave old colour there.
  for (const auto& [w, h] : {std::pair{500, 300}, {333, 208}, {1300, 900}, {101, 63}}) {
    for (const PixelRect& part : parts) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " part " << part.x << "," << part.y);
      const FrameScaler scaler(w, h);
      Pixels frame =
          frameOf([](int x, int y) { return static_cast<uint32_t>((x * 37 + y * 11) & 0xFFFFFF); });
      Window window(w, h);
      scaler.drawAll(frame, window.pixels.data(), w);
      for (int y = part.y; y < part.y + part.height; ++y) {
        for (int x = part.x; x < part.x + part.width; ++x) frame[y * kFrameWidth + x] = 0x00FF00;
      }
      // The window still holds the old frame here. Comparing all of it afterwards catches both
      // stale pixels in the target and wrong ones outside it.
      scaler.draw(frame, part, window.pixels.data(), w);
      Window whole(w, h);
      scaler.drawAll(frame, whole.pixels.data(), w);
      ASSERT_EQ(window.pixels, whole.pixels);
      const PixelRect out = scaler.target(part);
      EXPECT_GE(out.x, 0);
      EXPECT_GE(out.y, 0);
      EXPECT_LE(out.x + out.width, w);
      EXPECT_LE(out.y + out.height, h);
    }
  }
}

}  // namespace
}  // namespace zonedial::platform
