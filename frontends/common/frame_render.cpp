#include "frontends/common/frame_render.h"

#include <algorithm>

#include "platform/raster/font.h"

namespace zonedial::platform {
namespace {

constexpr int kCursorRows = 2;

bool blinking(const Cell& cell) {
  return cell.foreground >= 16;
}

void renderCell(const VideoMemory& screen, int row, int column, BlinkPhase phase,
                std::span<uint32_t> frame) {
  const Cell& cell = screen.cell(row, column);
  const uint32_t ink = kPalette[cell.foreground & 15];
  const uint32_t ground = kPalette[cell.background & 7];
  const bool inkShown = phase.on || !blinking(cell);
  const Glyph8x16& glyph = font8x16(cell.character);
  const int left = (column - 1) * kCellPixels;
  const int top = (row - 1) * kGlyphRows;
  for (int y = 0; y < kGlyphRows; ++y) {
    uint32_t* line = frame.data() + (top + y) * kFrameWidth + left;
    for (int x = 0; x < kCellPixels; ++x) {
      const bool set = inkShown && (glyph[y] & (0x80 >> x)) != 0;
      line[x] = set ? ink : ground;
    }
  }
}

void renderText(const VideoMemory& screen, BlinkPhase phase, std::span<uint32_t> frame) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column)
      renderCell(screen, row, column, phase, frame);
  }
}

void renderPixels(const VideoMemory& screen, std::span<uint32_t> frame) {
  for (int y = 0; y < kPixelHeight; ++y) {
    uint32_t* upper = frame.data() + 2 * y * kFrameWidth;
    for (int x = 0; x < kPixelWidth; ++x) upper[x] = kPalette[screen.pixel(x, y) & 15];
    std::copy_n(upper, kFrameWidth, upper + kFrameWidth);
  }
}

// Column 81 (just past the last) shows the cursor in the last column.
void renderCursor(const VideoMemory& screen, std::span<uint32_t> frame) {
  const int row = std::clamp(screen.cursorRow, 1, kRows);
  const int column = std::clamp(screen.cursorColumn, 1, kColumns);
  const uint32_t ink = kPalette[screen.cell(row, column).foreground & 15];
  for (int y = kGlyphRows - kCursorRows; y < kGlyphRows; ++y) {
    uint32_t* line = frame.data() + ((row - 1) * kGlyphRows + y) * kFrameWidth;
    std::fill_n(line + (column - 1) * kCellPixels, kCellPixels, ink);
  }
}

}  // namespace

void renderScreen(const VideoMemory& screen, BlinkPhase phase, std::span<uint32_t> frame) {
  if (screen.mode == 8) {
    renderPixels(screen, frame);
  } else {
    renderText(screen, phase, frame);
  }
  if (screen.cursorVisible && phase.on) renderCursor(screen, frame);
}

bool screenBlinks(const VideoMemory& screen) {
  if (screen.cursorVisible) return true;
  if (screen.mode == 8) return false;
  return std::any_of(screen.cells.begin(), screen.cells.end(), blinking);
}

}  // namespace zonedial::platform
