// Where the 640x400 frame goes in a window of any size, and its pixels
// scaled there. From 640x400 up the frame is scaled by the largest whole
// number that fits and centred; a smaller window (a tiling desktop ignores
// the minimum size) gets the frame scaled down to fit, in its own
// proportions, each window pixel the average of the frame pixels it covers,
// so thin lines fade rather than vanish. The rest of the window is black.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frontends/common/frame_render.h"

namespace zonedial::platform {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The frame pixels of a block of cells.
PixelRect framePixelsOf(CellArea area);

// The frame's place in a window of `width` x `height`; empty when the
// window has no pixels.
PixelRect fitFrame(int width, int height);

// Draws frame pixels into a window of 0x00RRGGBB pixels, for one size of
// window. Made once per size: a scaled-down view keeps its tables of which
// frame pixels each window pixel averages.
class FrameScaler {
 public:
  FrameScaler(int windowWidth, int windowHeight);

  PixelRect view() const { return view_; }

  // The window pixels that show the frame pixels of `part`.
  PixelRect target(PixelRect part) const;

  // Writes the window pixels of target(part), taken from `frame`
  // (kFramePixels), into `window`, `pitch` pixels a row.
  void draw(std::span<const uint32_t> frame, PixelRect part, uint32_t* window, int pitch) const;

  // Fills the window black and draws the whole frame.
  void drawAll(std::span<const uint32_t> frame, uint32_t* window, int pitch) const;

 private:
  // A frame pixel and its share of one window pixel, out of kWhole.
  struct Tap {
    int source;
    uint32_t weight;
  };
  // Per window column or row, its taps: taps[first[i]] .. taps[first[i + 1]].
  struct Axis {
    std::vector<int> first;
    std::vector<Tap> taps;
  };
  static Axis makeAxis(int sourceSize, int targetSize);
  void drawWhole(std::span<const uint32_t> frame, PixelRect part, uint32_t* window,
                 int pitch) const;
  void drawAveraged(std::span<const uint32_t> frame, PixelRect out, uint32_t* window,
                    int pitch) const;

  int windowWidth_;
  int windowHeight_;
  PixelRect view_;
  int scale_ = 0;  // whole-number scale, or 0 when scaled down
  Axis columns_;
  Axis rows_;
};

}  // namespace zonedial::platform
