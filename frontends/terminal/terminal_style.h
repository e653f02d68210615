// How a ShownCell's palette colours become a terminal's colour pair and
// attributes, for each kind of terminal. Pure, so the mapping is testable
// without curses; the front-end initialises the pairs it names.
#pragma once

#include <cstdint>
#include <string>

#include "frontends/terminal/shown_cell.h"

namespace zonedial::platform {

enum class ColourDepth {
  monochrome,  // NO_COLOR, TERM=dumb, or no colours: bold, blink and reverse only
  eight,       // 8 colours or few pairs: bright foregrounds from bold
  sixteen,     // 16 colours (the terminal's own) and a pair for every combination
  cube256,     // 256 colours: the nearest entries of the 6x6x6 cube and grey ramp
  direct,      // direct colour: the palette's exact RGB values
};

// The terminal's colour depth from what its description and environment
// say: `colours` and `pairs` from terminfo, `rgb` its RGB flag, `colorterm`
// the COLORTERM variable (truecolor or 24bit ask for direct colour, which
// needs a description that can write it: `rgb`).
ColourDepth colourDepthFor(bool monochrome, int colours, int pairs, bool rgb);

// True when COLORTERM says the terminal takes 24-bit colour.
bool directColourRequested(const char* colorterm);

// The name of the direct-colour description of the same terminal
// ("xterm-256color" -> "xterm-direct"), or empty when there is none to try.
std::string directTerminalName(const char* term);

// The 256-colour index nearest to 0xRRGGBB among the 6x6x6 cube (16-231)
// and the grey ramp (232-255); the terminal's 16 own colours are never used,
// as their values are the user's.
int nearest256(uint32_t rgb);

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

// The curses colour number for a palette index (0-15) at this depth; with
// direct colour, 0xRRGGBB.
int terminalColour(int paletteIndex, ColourDepth depth);

// The palette colours of a pair number (the inverse of the numbering).
struct PairColours {
  int foreground = 7;
  int background = 0;
};
PairColours pairColours(int pair, ColourDepth depth);
int pairCount(ColourDepth depth);

}  // namespace zonedial::platform
