// The old PC's display adapter as one value: the 80x25 text cells and the
// 640x200 picture of mode 8, plus the cursor. The console writes it; a
// front-end only reads it to show it. Rows and columns are 1-based, pixels
// 0-based, as the program addresses them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace zonedial::platform {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPixelWidth = 640;
inline constexpr int kPixelHeight = 200;
inline constexpr int kCellPixels = 8;      // a mode-8 text cell is 8x8 pixels
inline constexpr int kScrollingRows = 24;  // rows 1-24 scroll; row 25 stays

struct Cell {
  uint8_t character = ' ';  // code page 437
  uint8_t foreground = 7;   // 0-31 as set; 16-31 blink
  uint8_t background = 0;   // 0-15 as set; mode 0 shows only the low three bits
  bool text = false;        // mode 8: a character was written here over the picture
  bool operator==(const Cell&) const = default;
};

struct VideoMemory {
  int mode = 0;  // 0 text, 8 graphics
  std::array<Cell, kRows * kColumns> cells{};
  std::array<uint8_t, kPixelWidth * kPixelHeight> pixels{};  // palette indexes 0-15
  int cursorRow = 1;
  int cursorColumn = 1;  // 81 means just past the last column
  bool cursorVisible = false;
  // Rows 1-24 are a ring: a scroll moves the row stored first instead of
  // copying the screen, so a long listing costs the same for every line.
  // cell() finds a row wherever it is; settle() puts the rows back in order
  // for whoever reads `cells` whole (a front-end shown the screen).
  int firstStoredRow = 0;  // 0-23: where row 1 is stored

  Cell& cell(int row, int column) { return cells[cellIndex(row, column)]; }
  const Cell& cell(int row, int column) const { return cells[cellIndex(row, column)]; }
  int cellIndex(int row, int column) const {
    int stored = row - 1;
    if (stored < kScrollingRows) {
      stored += firstStoredRow;
      if (stored >= kScrollingRows) stored -= kScrollingRows;
    }
    return stored * kColumns + (column - 1);
  }
  // Rows 1-24 move up one: row 1 goes, and row 24 is what row 1 was.
  void scrollRing() {
    firstStoredRow = firstStoredRow + 1 == kScrollingRows ? 0 : firstStoredRow + 1;
  }
  void settle() {
    if (firstStoredRow == 0) return;
    const auto first = cells.begin();
    std::rotate(first, first + firstStoredRow * kColumns, first + kScrollingRows * kColumns);
    firstStoredRow = 0;
  }
  uint8_t& pixel(int x, int y) { return pixels[y * kPixelWidth + x]; }
  uint8_t pixel(int x, int y) const { return pixels[y * kPixelWidth + x]; }
};

// The standard 16-colour palette as 0xRRGGBB, shared by every front-end and the PNG writer.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace zonedial::platform
