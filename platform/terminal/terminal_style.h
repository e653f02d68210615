// How a ShownCell's palette colours become a terminal's colour pair and
// attributes, for each kind of terminal. Pure, so the mapping is testable
// without curses; the front-end initialises the pairs it names.
#pragma once

#include <cstdint>

#include "platform/terminal/shown_cell.h"

namespace zonedial::platform {

enum class ColourDepth {
  monochrome,  // NO_COLOR, TERM=dumb, or no colours: bold, blink and reverse only
  eight,       // 8 colours: bright foregrounds from bold
  sixteen,     // 16 colours: the terminal's own bright colours
  full,        // 256 colours: the palette's exact shades from the colour cube
};

struct TerminalStyle {
  char32_t glyph = U' ';
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};

// Pairs are numbered so that pair 0, the one curses returns to after every
// update, is white on black (light grey on black with 8 colours).
inline constexpr int kPairCount16 = 256;
inline constexpr int kPairCount8 = 64;

TerminalStyle terminalStyle(const ShownCell& cell, ColourDepth depth);

// The curses colour number for a palette index (0-15) at this depth.
int terminalColour(int paletteIndex, ColourDepth depth);

// The palette colours of a pair number (the inverse of the numbering).
struct PairColours {
  int foreground = 7;
  int background = 0;
};
PairColours pairColours(int pair, ColourDepth depth);
PairColours pairZero(ColourDepth depth);
int pairCount(ColourDepth depth);

}  // namespace zonedial::platform
