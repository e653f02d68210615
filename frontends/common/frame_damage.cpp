/*
 * Finds what to redraw in two steps: changedCells compares two states of the video memory into a
 * bit mask, and changedAreas turns such a mask into rectangles. The first compares picture pixels
 * in mode 8 and characters with their colours in other modes, then adds the cursor, which shows
 * over either. Rows and columns count from 1 throughout, and bitOf maps them to bits from 0.
 */
#include "frontends/common/frame_damage.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zonedial::platform {
namespace {

int bitOf(int row, int column) {
  return (row - 1) * kColumns + (column - 1);
}

bool blinking(const Cell& cell) {
  return cell.foreground >= 16;
}

// The cursor as it shows: where, and in which colour.
struct ShownCursor {
  int row;
  int column;
  uint8_t ink;
  bool operator==(const ShownCursor&) const = default;
};

std::optional<ShownCursor> shownCursor(const VideoMemory& screen, BlinkPhase phase) {
  if (!screen.cursorVisible || !phase.on) return std::nullopt;
  const int row = std::clamp(screen.cursorRow, 1, kRows);
  const int column = std::clamp(screen.cursorColumn, 1, kColumns);
  // The colour is the low four bits, so 30 gives 14. Comparing it also catches a colour change
  // under the cursor in mode 8, where the text cells are not compared.
  return ShownCursor{row, column, static_cast<uint8_t>(screen.cell(row, column).foreground & 15)};
}

bool samePictureCell(const VideoMemory& a, const VideoMemory& b, int row, int column) {
  for (int y = (row - 1) * kCellPixels; y < row * kCellPixels; ++y) {
    const int first = y * kPixelWidth + (column - 1) * kCellPixels;
    if (std::memcmp(&a.pixels[first], &b.pixels[first], kCellPixels) != 0) return false;
  }
  return true;
}

bool sameTextCell(const VideoMemory& a, BlinkPhase aPhase, const VideoMemory& b, BlinkPhase bPhase,
                  int row, int column) {
  const Cell& was = a.cell(row, column);
  const Cell& is = b.cell(row, column);
  if (was.character != is.character || was.foreground != is.foreground ||
      was.background != is.background) {
    return false;
  }
  // Contents are equal here, so only a blinking cell, foreground 16 or more, can differ between
  // the phases.
  return aPhase == bPhase || !blinking(is);
}

}  // namespace

CellMask changedCells(const VideoMemory& before, BlinkPhase beforePhase, const VideoMemory& after,
                      BlinkPhase afterPhase) {
  CellMask mask;
  if (before.mode != after.mode) return mask.set();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const bool same = after.mode == 8
                            ? samePictureCell(before, after, row, column)
                            : sameTextCell(before, beforePhase, after, afterPhase, row, column);
      if (!same) mask.set(bitOf(row, column));
    }
  }
  const auto was = shownCursor(before, beforePhase);
  const auto is = shownCursor(after, afterPhase);
  if (was != is) {
    // The old place must lose the cursor and the new one gain it; when only the colour differs,
    // both set the same bit.
    if (was) mask.set(bitOf(was->row, was->column));
    if (is) mask.set(bitOf(is->row, is->column));
  }
  return mask;
}

std::vector<CellArea> changedAreas(const CellMask& mask) {
  std::vector<CellArea> areas;
  // Runs still open for joining: those that ended on the row above.
  std::vector<size_t> open;
  for (int row = 1; row <= kRows; ++row) {
    // Holds indices, as push_back may move the areas themselves.
    std::vector<size_t> nowOpen;
    for (int column = 1; column <= kColumns;) {
      if (!mask.test(bitOf(row, column))) {
        ++column;
        continue;
      }
      int end = column;
      while (end <= kColumns && mask.test(bitOf(row, end))) ++end;
      const int width = end - column;
      const auto below = std::find_if(open.begin(), open.end(), [&](size_t i) {
        // An equal start is not enough: a run of one cell above a run of two stays a separate
        // area.
        return areas[i].column == column && areas[i].columns == width;
      });
      if (below != open.end()) {
        ++areas[*below].rows;
        nowOpen.push_back(*below);
      } else {
        areas.push_back(CellArea{row, column, 1, width});
        nowOpen.push_back(areas.size() - 1);
      }
      column = end;
    }
    // Runs that this row did not continue drop out here; a row without changes closes them all.
    open = std::move(nowOpen);
  }
  return areas;
}

}  // namespace zonedial::platform
