// Drawing into the 640x200 picture of mode 8: lines, boxes, ellipses, the
// 8x8 text glyphs and the text scroll. Everything is clipped to the screen:
// coordinates anywhere in the int range are accepted and only the pixels
// that fall on the screen are written. Colours are palette indexes 0-15.
// Works on the caller's VideoMemory; keeps nothing.
#pragma once

#include <cstdint>

#include "platform/video_memory.h"

namespace zonedial::platform {

enum class LineShape { line = 0, box = 1, filledBox = 2 };

// shape 0: the Bresenham line from (x1, y1) to (x2, y2), both ends included;
// the same pixels whichever end comes first. shape 1: the outline and shape 2
// the filled rectangle with those points as opposite corners. A clipped line
// is exactly the on-screen part of the unclipped one. Other shapes draw a line.
void drawLine(VideoMemory& screen, int x1, int y1, int x2, int y2, int colour, int shape);

// The ellipse around (x, y) with horizontal radius r (radius rounded to the
// nearest pixel) and vertical radius r * 107 / 256, which looks round on a
// 4:3 display. A closed outline without gaps; a radius below 0.5 is one
// pixel; a negative or NaN radius draws nothing.
void drawCircle(VideoMemory& screen, int x, int y, float radius, int colour);

// Mode 8 text: the 8x8 cell of row 1-25, column 1-80 becomes the glyph of the
// code page 437 character in colour foreground & 15 on colour 0. A cell off
// the grid is ignored.
void drawGlyph8x8(VideoMemory& screen, int row, int column, uint8_t character, int foreground);

// Mode 8 text scroll: the pixels of text rows 2-24 move up one text row (8
// pixels); text row 24 becomes colour 0; row 25's pixels stay.
void scrollPixelsUp(VideoMemory& screen);

}  // namespace zonedial::platform
