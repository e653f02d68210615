/*
 * Places the 640x400 frame in a window and scales its pixels there. A FrameScaler settles the view
 * when it is made, along with either a whole-number scale or two weight tables; draw() then
 * chooses by scale_, repeating pixels from 1 up and averaging at 0. Both ways write only the
 * window pixels target() gives for the part, while drawAll() blackens the window first and so is
 * what sets the border.
 */
#include "frontends/common/frame_fit.h"

#include <algorithm>

namespace zonedial::platform {
namespace {

constexpr uint32_t kWhole = 256;  // a tap's weight is out of this, per axis

// Division rounds down on each axis and the tighter axis decides: 1919x1199 gives min(2, 2) = 2. A
// window smaller than the frame on either axis gives 0, which selects averaging.
int wholeScale(int width, int height) {
  return std::min(width / kFrameWidth, height / kFrameHeight);
}

}  // namespace

PixelRect framePixelsOf(CellArea area) {
  // Cells count from 1 and pixels from 0: row 2, column 4 starts at pixel (24, 16).
  return {(area.column - 1) * kCellPixels, (area.row - 1) * kGlyphRows, area.columns * kCellPixels,
          area.rows * kGlyphRows};
}

PixelRect fitFrame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  int shownWidth = 0;
  int shownHeight = 0;
  if (const int scale = wholeScale(width, height); scale >= 1) {
    shownWidth = kFrameWidth * scale;
    shownHeight = kFrameHeight * scale;
  } else if (width * kFrameHeight <= height * kFrameWidth) {
    // 600x380 comes here, since 600 * 400 = 240000 is no more than 380 * 640 = 243200, and gets
    // height 375. Comparing products avoids comparing rounded ratios.
    shownWidth = width;  // the width limits
    // 1 * 400 / 640 rounds to 0; the lower bound keeps at least one row in view.
    shownHeight = std::max(1, width * kFrameHeight / kFrameWidth);
  } else {
    shownHeight = height;
    shownWidth = std::max(1, height * kFrameWidth / kFrameHeight);
  }
  // An odd remainder leaves its spare pixel on the right or below: 1919 - 1280 = 639 puts x at
  // 319.
  return {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

FrameScaler::FrameScaler(int windowWidth, int windowHeight)
    : windowWidth_(windowWidth),
      windowHeight_(windowHeight),
      view_(fitFrame(windowWidth, windowHeight)) {
  // An empty view leaves the tables empty too, so target() and draw() test its width before going
  // further.
  if (view_.width == 0) return;
  scale_ = std::max(0, wholeScale(windowWidth, windowHeight));
  if (scale_ == 0) {
    columns_ = makeAxis(kFrameWidth, view_.width);
    rows_ = makeAxis(kFrameHeight, view_.height);
  }
}

// Window pixel t covers the frame's span [t * S / T, (t + 1) * S / T); in
// units of 1/T of a frame pixel that is [t * S, (t + 1) * S), and frame
// pixel s is [s * T, (s + 1) * T).
FrameScaler::Axis FrameScaler::makeAxis(int sourceSize, int targetSize) {
  // From 640 to 480, window pixel 0 spans [0, 640): frame pixel 0 overlaps it by 480 and pixel 1
  // by 160, giving weights 192 and 64.
  Axis axis;
  for (int t = 0; t < targetSize; ++t) {
    axis.first.push_back(static_cast<int>(axis.taps.size()));
    const long long begin = static_cast<long long>(t) * sourceSize;
    const long long end = begin + sourceSize;
    uint32_t given = 0;
    // The index the next tap will get, which stands for "no tap yet" until the first one is
    // pushed.
    size_t largest = axis.taps.size();
    for (long long s = begin / targetSize; s * targetSize < end; ++s) {
      const long long overlap =
          std::min(end, (s + 1) * targetSize) - std::max(begin, s * targetSize);
      const auto weight = static_cast<uint32_t>(overlap * kWhole / sourceSize);
      if (largest == axis.taps.size() || weight > axis.taps[largest].weight) {
        largest = axis.taps.size();
      }
      axis.taps.push_back({static_cast<int>(s), weight});
      given += weight;
    }
    // The weights must add up to exactly 256 or plain colours would darken. From 400 to 399, pixel
    // 0 gets 255 and 0, and the missing 1 goes to the larger.
    axis.taps[largest].weight += kWhole - given;  // what rounding down left over
  }
  // A closing entry, so that the last window pixel can read first[i + 1] as well.
  axis.first.push_back(static_cast<int>(axis.taps.size()));
  return axis;
}

PixelRect FrameScaler::target(PixelRect part) const {
  if (view_.width == 0 || part.width <= 0 || part.height <= 0) return {};
  if (scale_ > 0) {
    return {view_.x + part.x * scale_, view_.y + part.y * scale_, part.width * scale_,
            part.height * scale_};
  }
  // Every window pixel whose span meets the part's.
  auto first = [](int from, int source, int target) { return from * target / source; };
  // Rounds up where `first` rounds down, so pixels only partly covered are redrawn too. In a view
  // 332 wide, frame columns 8 to 15 reach from 4.15 to 8.3 and give window columns 4 to 8.
  auto last = [](int to, int source, int target) { return (to * target + source - 1) / source; };
  const int x0 = first(part.x, kFrameWidth, view_.width);
  const int x1 = std::min(view_.width, last(part.x + part.width, kFrameWidth, view_.width));
  const int y0 = first(part.y, kFrameHeight, view_.height);
  const int y1 = std::min(view_.height, last(part.y + part.height, kFrameHeight, view_.height));
  return {view_.x + x0, view_.y + y0, x1 - x0, y1 - y0};
}

// `frame` must be the whole frame even for a small part: averaged pixels at the part's edge also
// take in frame pixels outside it.
void FrameScaler::draw(std::span<const uint32_t> frame, PixelRect part, uint32_t* window,
                       int pitch) const {
  if (view_.width == 0) return;
  if (scale_ > 0) {
    drawWhole(frame, part, window, pitch);
  } else {
    drawAveraged(frame, target(part), window, pitch);
  }
}

void FrameScaler::drawAll(std::span<const uint32_t> frame, uint32_t* window, int pitch) const {
  for (int y = 0; y < windowHeight_; ++y) std::fill_n(window + y * pitch, windowWidth_, 0u);
  draw(frame, PixelRect{0, 0, kFrameWidth, kFrameHeight}, window, pitch);
}

void FrameScaler::drawWhole(std::span<const uint32_t> frame, PixelRect part, uint32_t* window,
                            int pitch) const {
  const PixelRect out = target(part);
  for (int y = 0; y < part.height; ++y) {
    const uint32_t* source = frame.data() + (part.y + y) * kFrameWidth + part.x;
    uint32_t* first = window + (out.y + y * scale_) * pitch + out.x;
    for (int x = 0; x < part.width; ++x) std::fill_n(first + x * scale_, scale_, source[x]);
    // Only the top window row of each frame row is filled pixel by pixel; the other scale_ - 1
    // rows are copies of it.
    for (int copy = 1; copy < scale_; ++copy) std::copy_n(first, out.width, first + copy * pitch);
  }
}

void FrameScaler::drawAveraged(std::span<const uint32_t> frame, PixelRect out, uint32_t* window,
                               int pitch) const {
  for (int wy = out.y; wy < out.y + out.height; ++wy) {
    // The tables count from the view's corner, not the window's.
    const int ty = wy - view_.y;
    uint32_t* line = window + wy * pitch;
    for (int wx = out.x; wx < out.x + out.width; ++wx) {
      const int tx = wx - view_.x;
      uint32_t red = 0;
      uint32_t green = 0;
      uint32_t blue = 0;
      for (int r = rows_.first[ty]; r < rows_.first[ty + 1]; ++r) {
        const Tap row = rows_.taps[r];
        const uint32_t* source = frame.data() + row.source * kFrameWidth;
        for (int c = columns_.first[tx]; c < columns_.first[tx + 1]; ++c) {
          const Tap column = columns_.taps[c];
          const uint32_t weight = row.weight * column.weight;
          const uint32_t pixel = source[column.source];
          red += ((pixel >> 16) & 0xFF) * weight;
          green += ((pixel >> 8) & 0xFF) * weight;
          blue += (pixel & 0xFF) * weight;
        }
      }
      // Row and column weights each add up to 256, so their products add up to 65536. A channel
      // reaches at most 255 * 65536, which with the half added still fits 32 bits; the half makes
      // the shift round to nearest.
      constexpr uint32_t kHalf = kWhole * kWhole / 2;
      constexpr int kShift = 16;  // kWhole * kWhole
      line[wx] = (((red + kHalf) >> kShift) << 16) | (((green + kHalf) >> kShift) << 8) |
                 ((blue + kHalf) >> kShift);
    }
  }
}

}  // namespace zonedial::platform
