// How a ShownCell's palette colours become a terminal's colour pair and
// attributes, for each kind of terminal. Pure, so the mapping is testable
// without curses; the front-end initialises the pairs it names.
#pragma once

#include <cstdint>

#include "frontends/terminal/shown_cell.h"

namespace zonedial::platform {

enum class ColourDepth {
  monochrome,  // NO_COLOR, TERM=dumb, or no colours: bold, blink and reverse only
  eight,       // 8 colours or few pairs: bright foregrounds from bold
  sixteen,     // 16 colours (the terminal's own) and a pair for every combination
};

struct TerminalStyle {
  char32_t glyph = U' ';
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};

// With 8 colours, pair 0 (the terminal's default, which cannot be set) is
// light grey on black. With 16, pair 0 stays the terminal's own colours,
// shown only around the screen: short sequences, as curses returns to pair 0
// after every update.
inline constexpr int kPairCount16 = 257;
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
int pairCount(ColourDepth depth);

}  // namespace zonedial::platform
