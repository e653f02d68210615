#include "frontends/terminal/terminal_style.h"

#include <array>

namespace zonedial::platform {
namespace {

// The old palette's order (blue before red) against the ANSI order.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int pairNumber(int foreground, int background, ColourDepth depth) {
  if (depth == ColourDepth::eight) return (foreground ^ 7) * 8 + background;
  return 1 + foreground * 16 + background;
}

}  // namespace

int terminalColour(int paletteIndex, ColourDepth depth) {
  if (depth == ColourDepth::sixteen) return kAnsi[paletteIndex & 7] + (paletteIndex & 8);
  return kAnsi[paletteIndex & 7];
}

int pairCount(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::monochrome:
      return 1;
    case ColourDepth::eight:
      return kPairCount8;
    default:
      return kPairCount16;
  }
}

PairColours pairColours(int pair, ColourDepth depth) {
  if (depth == ColourDepth::eight) return {(pair / 8) ^ 7, pair % 8};
  return {(pair - 1) / 16, (pair - 1) % 16};
}

TerminalStyle terminalStyle(const ShownCell& cell, ColourDepth depth) {
  TerminalStyle style{cell.glyph, 0, false, cell.blink, false};
  switch (depth) {
    case ColourDepth::monochrome:
      style.bold = cell.foreground >= 8;
      style.reverse = cell.background != 0;
      break;
    case ColourDepth::eight: {
      int foreground = cell.foreground;
      if (cell.background >= 8 && cell.glyph == U' ') {
        // A bright background exists only as a bold full block.
        style.glyph = U'\u2588';
        foreground = cell.background;
      }
      style.bold = foreground >= 8;
      style.pair = pairNumber(foreground & 7, cell.background & 7, depth);
      break;
    }
    case ColourDepth::sixteen:
      style.pair = pairNumber(cell.foreground & 15, cell.background & 15, depth);
      break;
  }
  return style;
}

}  // namespace zonedial::platform
