#include "platform/terminal/terminal_style.h"

#include <array>

namespace zonedial::platform {
namespace {

// The old palette's order (blue before red) against the ANSI order.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest entries of the xterm 256-colour cube and grey ramp.
constexpr std::array<int, 16> kCube = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};

// Pair 0 must be light grey on black where the terminal decides it (8
// colours); elsewhere it is white on black, the program's prompt colours, so
// that echoing a typed character needs no colour change at all.
int pairZeroForeground(int colours) {
  return colours - 1;
}

int pairNumber(int foreground, int background, int colours) {
  return (foreground ^ pairZeroForeground(colours)) * colours + background;
}

}  // namespace

int terminalColour(int paletteIndex, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::full:
      return kCube[paletteIndex & 15];
    case ColourDepth::sixteen:
      return kAnsi[paletteIndex & 7] + (paletteIndex & 8);
    default:
      return kAnsi[paletteIndex & 7];
  }
}

PairColours pairZero(ColourDepth depth) {
  return pairColours(0, depth);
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
  const int colours = depth == ColourDepth::eight ? 8 : 16;
  return {(pair / colours) ^ pairZeroForeground(colours), pair % colours};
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
      style.pair = pairNumber(foreground & 7, cell.background & 7, 8);
      break;
    }
    default:
      style.pair = pairNumber(cell.foreground & 15, cell.background & 15, 16);
      break;
  }
  return style;
}

}  // namespace zonedial::platform
