// What one of the 80x25 screen cells looks like on a character terminal:
// one glyph in a foreground and a background palette colour (0-15), maybe
// blinking. Text cells take their character and colours; in mode 8 a cell
// without text stands for its 8x8 block of pixels. Pure: no terminal here.
#pragma once

#include <cstdint>
#include <span>

#include "platform/video_memory.h"

namespace zonedial::platform {

struct ShownCell {
  char32_t glyph = U' ';
  uint8_t foreground = 7;  // 0-15
  uint8_t background = 0;  // 0-15 (mode 0 only ever gives 0-7)
  bool blink = false;
  bool operator==(const ShownCell&) const = default;
};

// Which glyphs a picture cell may use: blocks and braille (unicode), or
// quadrant blocks alone, for fonts that lack braille. The Linux console's
// fonts hold the code page's half blocks but neither quadrants nor braille.
enum class GlyphSet : uint8_t { unicode, quadrants, halfBlocks };

// The cell at row, column (1-based) as the screen shows it in its mode.
ShownCell shownCell(const VideoMemory& screen, int row, int column,
                    GlyphSet glyphs = GlyphSet::unicode);

// Mode 8: the 8x8 pixels under the cell at row, column as one block or
// braille glyph in two of the colours found there. The most frequent colour
// becomes the background; the least frequent other colour the foreground,
// so a one-pixel line crossing a filled area keeps its own colour. A part
// of the glyph is set when any of its pixels has the foreground colour.
// Solid shapes use block elements, thin ones braille (2x4 dots of 4x2
// pixels), so lines stay thin. With quadrants or half blocks only, the
// nearest of them that shows every line.
ShownCell pictureCell(const VideoMemory& screen, int row, int column,
                      GlyphSet glyphs = GlyphSet::unicode);

// The glyph for a 2x4 mask of dots (bit = column * 4 + row, row 0 at the
// top); `solid` asks for block elements where the mask allows them.
char32_t maskGlyph(uint8_t mask, bool solid);

// The quadrant block of a mask that is not empty: a quadrant is set when
// any of its four dots is, so that no line vanishes.
char32_t quadrantGlyph(uint8_t mask);

// The half block (or full block) nearest to a mask that is not empty, so
// that no line vanishes.
char32_t halfBlockGlyph(uint8_t mask);

// A blank's foreground is invisible, so it is chosen to save colour
// changes on the terminal: a run of blanks between two characters of the
// same colours takes theirs (the spaces between words); any other blank a
// fixed colour, so that typing at the end of a row, or a change of colours
// alone, redraws no blanks. `cells` is one row, left to right.
void colourBlanks(std::span<ShownCell> cells);

// A plain ASCII stand-in for a glyph, for terminals without a UTF-8 locale:
// blocks and shades become '#', braille '.', box lines '-', '|' or '+',
// anything else outside ASCII '?'.
char asciiStandIn(char32_t glyph);

}  // namespace zonedial::platform
