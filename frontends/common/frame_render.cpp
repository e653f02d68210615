/*
 * Turns video memory into frame pixels, cell by cell. renderArea() does the work, and
 * renderScreen() calls it with the default area, the whole grid. The mode chooses between glyphs
 * and picture pixels; the cursor is drawn last because the cells would paint over it.
 */
#include "frontends/common/frame_render.h"

#include <algorithm>

#include "platform/raster/font.h"

namespace zonedial::platform {
namespace {

constexpr int kCursorRows = 2;

bool blinking(const Cell& cell) {
  return cell.foreground >= 16;
}

uint32_t* frameCell(std::span<uint32_t> frame, int row, int column) {
  // Row 2, column 3 starts at 16 * 640 + 16 = 10256.
  return frame.data() + (row - 1) * kGlyphRows * kFrameWidth + (column - 1) * kCellPixels;
}

void renderTextCell(const VideoMemory& screen, int row, int column, BlinkPhase phase,
                    std::span<uint32_t> frame) {
  const Cell& cell = screen.cell(row, column);
  // The masks drop the blink bit and the background's high bit: foreground 30 gives colour 14,
  // background 9 gives 1.
  const uint32_t ink = kPalette[cell.foreground & 15];
  const uint32_t ground = kPalette[cell.background & 7];
  const bool inkShown = phase.on || !blinking(cell);
  const Glyph8x16& glyph = font8x16(cell.character);
  uint32_t* top = frameCell(frame, row, column);
  for (int y = 0; y < kGlyphRows; ++y) {
    uint32_t* line = top + y * kFrameWidth;
    for (int x = 0; x < kCellPixels; ++x) {
      // Bit 7 is the leftmost pixel. In the hidden half the ground is still written, which wipes
      // the ink of the shown half.
      const bool set = inkShown && (glyph[y] & (0x80 >> x)) != 0;
      line[x] = set ? ink : ground;
    }
  }
}

// A cell of mode 8 is 8x8 pixels of the picture, each row shown twice.
void renderPictureCell(const VideoMemory& screen, int row, int column, std::span<uint32_t> frame) {
  uint32_t* top = frameCell(frame, row, column);
  const int left = (column - 1) * kCellPixels;
  for (int y = 0; y < kCellPixels; ++y) {
    // Picture row 3 of a cell fills its frame rows 6 and 7.
    uint32_t* upper = top + 2 * y * kFrameWidth;
    const int pictureRow = (row - 1) * kCellPixels + y;
    for (int x = 0; x < kCellPixels; ++x)
      upper[x] = kPalette[screen.pixel(left + x, pictureRow) & 15];
    std::copy_n(upper, kCellPixels, upper + kFrameWidth);
  }
}

// Column 81 (just past the last) shows the cursor in the last column.
void renderCursor(const VideoMemory& screen, CellArea area, std::span<uint32_t> frame) {
  const int row = std::clamp(screen.cursorRow, 1, kRows);
  const int column = std::clamp(screen.cursorColumn, 1, kColumns);
  // A cursor outside the area is skipped, as pixels there must stay untouched.
  if (row < area.row || row >= area.row + area.rows) return;
  if (column < area.column || column >= area.column + area.columns) return;
  // In mode 8 too the colour comes from the cell, not from the picture.
  const uint32_t ink = kPalette[screen.cell(row, column).foreground & 15];
  uint32_t* top = frameCell(frame, row, column);
  for (int y = kGlyphRows - kCursorRows; y < kGlyphRows; ++y) {
    std::fill_n(top + y * kFrameWidth, kCellPixels, ink);
  }
}

}  // namespace

void renderArea(const VideoMemory& screen, BlinkPhase phase, CellArea area,
                std::span<uint32_t> frame) {
  for (int row = area.row; row < area.row + area.rows; ++row) {
    for (int column = area.column; column < area.column + area.columns; ++column) {
      if (screen.mode == 8) {
        renderPictureCell(screen, row, column, frame);
      } else {
        renderTextCell(screen, row, column, phase, frame);
      }
    }
  }
  if (screen.cursorVisible && phase.on) renderCursor(screen, area, frame);
}

void renderScreen(const VideoMemory& screen, BlinkPhase phase, std::span<uint32_t> frame) {
  renderArea(screen, phase, CellArea{}, frame);
}

bool screenBlinks(const VideoMemory& screen) {
  if (screen.cursorVisible) return true;
  // Mode 8 cells are drawn from pixels, so their blink attribute has no effect; the cursor blinks
  // in both modes and is tested first.
  if (screen.mode == 8) return false;
  return std::any_of(screen.cells.begin(), screen.cells.end(), blinking);
}

}  // namespace zonedial::platform
