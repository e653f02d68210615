// The mode-8 picture as a pixel protocol sends it: the 640x200 palette
// indexes with the cursor drawn in, and where in the terminal it goes. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/video_memory.h"

namespace zonedial::platform {

using PictureIndexes = std::array<uint8_t, kPixelWidth * kPixelHeight>;

// screen.pixels (palette indexes 0-15) with a visible cursor drawn as the
// bottom pixel row of its cell in that cell's foreground, as the window
// shows it. Column 81 puts it in the last column.
PictureIndexes pictureOf(const VideoMemory& screen);

// The picture in a terminal whose cells are cellWidth x cellHeight device
// pixels. Every source pixel becomes scale x (2 * scale) device pixels, the
// largest whole number for which the picture fits the 80x25 cells of the
// screen; the picture is centred in them. Offsets are in device pixels from
// the top-left of the screen's first cell.
struct PictureGeometry {
  int cellWidth = 0;
  int cellHeight = 0;
  int scale = 1;
  int offsetX = 0;
  int offsetY = 0;
  int width() const { return kPixelWidth * scale; }
  int height() const { return kPixelHeight * 2 * scale; }
  // The cell (0-based, from the screen's first) that holds the top-left
  // pixel, and where within it that pixel sits.
  int column() const { return offsetX / cellWidth; }
  int row() const { return offsetY / cellHeight; }
  int insideX() const { return offsetX % cellWidth; }
  int insideY() const { return offsetY % cellHeight; }
  bool operator==(const PictureGeometry&) const = default;
};

// None when the cells are too small for scale 1 (under 8x16) or unknown.
std::optional<PictureGeometry> geometryFor(int cellWidth, int cellHeight);

// The palette colour of device pixel (x, y) of the scaled picture.
inline uint8_t scaledPixel(const PictureIndexes& picture, const PictureGeometry& geometry, int x,
                           int y) {
  return picture[(y / (2 * geometry.scale)) * kPixelWidth + x / geometry.scale];
}

}  // namespace zonedial::platform
