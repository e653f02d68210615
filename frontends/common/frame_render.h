// The screen as the window shows it: 640x400 pixels of 0x00RRGGBB, text mode
// from the cells in the 8x16 font, mode 8 from its 640x200 pixels with every
// row shown twice. Pure, so what the window draws can be checked without one.
#pragma once

#include <cstdint>
#include <span>

#include "platform/video_memory.h"

namespace zonedial::platform {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 400;
inline constexpr int kFramePixels = kFrameWidth * kFrameHeight;
inline constexpr int kGlyphRows = 16;  // a text-mode cell is 8x16 frame pixels

// Where the blink cycle stands. Blinking text (foreground 16-31) and the
// cursor show only in the "on" half.
struct BlinkPhase {
  bool on = true;
  bool operator==(const BlinkPhase&) const = default;
};

// A block of whole cells of the 80x25 grid, 1-based as the video memory
// counts them. In both modes a cell is 8x16 pixels of the frame.
struct CellArea {
  int row = 1;
  int column = 1;
  int rows = kRows;
  int columns = kColumns;
  bool operator==(const CellArea&) const = default;
};

// Fills `frame` (kFramePixels long) with `screen` in `phase`. In text mode a
// cell shows its foreground (low four bits) on its background's low three
// bits; in mode 8 the pixels hold everything, characters included. A
// visible cursor is an underline, the cell's bottom two rows, in the cell's
// foreground colour.
void renderScreen(const VideoMemory& screen, BlinkPhase phase, std::span<uint32_t> frame);

// The same for the pixels of `area` only (which must lie on the grid); the
// rest of `frame` is left as it was.
void renderArea(const VideoMemory& screen, BlinkPhase phase, CellArea area,
                std::span<uint32_t> frame);

// True when the frame of `screen` can differ between the two phases, so the
// window must redraw at every toggle.
bool screenBlinks(const VideoMemory& screen);

}  // namespace zonedial::platform
