/*
 * Takes a copy of the screen's pixels with the cursor drawn in, and separately works out the scale
 * and margins for a given cell size. The encoders need both results.
 */
#include "frontends/terminal/pixels/picture.h"

#include <algorithm>

namespace zonedial::platform {

PictureIndexes pictureOf(const VideoMemory& screen) {
  PictureIndexes picture{};
  std::transform(screen.pixels.begin(), screen.pixels.end(), picture.begin(),
                 [](uint8_t index) { return static_cast<uint8_t>(index & 15); });
  if (screen.cursorVisible) {
    const int row = std::clamp(screen.cursorRow, 1, kRows);
    const int column = std::clamp(screen.cursorColumn, 1, kColumns);
    const auto ink = static_cast<uint8_t>(screen.cell(row, column).foreground & 15);
    // Rows count from 1, so row 25 with 8-pixel cells gives y = 199, the last line of the picture.
    const int y = row * kCellPixels - 1;
    std::fill_n(picture.begin() + y * kPixelWidth + (column - 1) * kCellPixels, kCellPixels, ink);
  }
  return picture;
}

std::optional<PictureGeometry> geometryFor(int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) return std::nullopt;
  // For 24x33 cells this is min(3, 2) = 2, and the margins below become 320 and 12, rounded down.
  const int scale = std::min(cellWidth / kCellPixels, cellHeight / (2 * kCellPixels));
  if (scale < 1) return std::nullopt;
  PictureGeometry geometry{cellWidth, cellHeight, scale, 0, 0};
  geometry.offsetX = (kColumns * cellWidth - geometry.width()) / 2;
  geometry.offsetY = (kRows * cellHeight - geometry.height()) / 2;
  return geometry;
}

}  // namespace zonedial::platform
