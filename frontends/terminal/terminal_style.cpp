/*
 * Maps palette colours to curses colour numbers, pair numbers and attributes for each colour
 * depth. colourDepthFor picks the depth, and the other functions take it as a parameter, so one
 * screen must use the same depth throughout. terminalStyle encodes a cell's colours with
 * pairNumber, and pairColours decodes a pair so that its two colours can be passed to
 * terminalColour.
 */
#include "frontends/terminal/terminal_style.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/video_memory.h"

namespace zonedial::platform {
namespace {

// The old palette's order (blue before red) against the ANSI order.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// With eight colours the XOR with 7 puts light grey on black at pair 0: (7 ^ 7) * 8 + 0. Colour 4
// on 1 gives 3 * 8 + 1 = 25. Otherwise numbers start at 1, so 12 on 1 gives 1 + 192 + 1 = 194 and
// 15 on 15 gives 256, the last pair.
int pairNumber(int foreground, int background, ColourDepth depth) {
  if (depth == ColourDepth::eight) return (foreground ^ 7) * 8 + background;
  return 1 + foreground * 16 + background;
}

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreySteps = 24;

int channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

int nearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kCubeLevels.size()); ++i) {
    // The strict comparison keeps the lower level on a tie: 115 is 20 away from both 95 and 135
    // and stays at 95.
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

int squared(int a) {
  return a * a;
}

}  // namespace

// Squared distance adds up by channel, so rounding each channel separately finds the best cube
// entry. 0xAA5500 has levels 3, 1 and 0, giving 16 + 108 + 6 = 130. Grey wins only when strictly
// closer: 0xAAAAAA is 75 from the cube's 175 but 12 from grey 168, giving 232 + 16 = 248.
int nearest256(uint32_t rgb) {
  const int r = channel(rgb, 16), g = channel(rgb, 8), b = channel(rgb, 0);
  const int ri = nearestLevel(r), gi = nearestLevel(g), bi = nearestLevel(b);
  const int cubeDistance =
      squared(kCubeLevels[ri] - r) + squared(kCubeLevels[gi] - g) + squared(kCubeLevels[bi] - b);
  int bestGrey = 0;
  int greyDistance = -1;
  for (int i = 0; i < kGreySteps; ++i) {
    const int level = 8 + 10 * i;
    const int distance = squared(level - r) + squared(level - g) + squared(level - b);
    if (greyDistance < 0 || distance < greyDistance) {
      greyDistance = distance;
      bestGrey = i;
    }
  }
  if (greyDistance < cubeDistance) return kGreyStart + bestGrey;
  return kCubeStart + 36 * ri + 6 * gi + bi;
}

ColourDepth colourDepthFor(bool monochrome, int colours, int pairs, bool rgb) {
  if (monochrome) return ColourDepth::monochrome;
  // Sixteen or more colours are used only with room for all 257 pairs; 16 colours with 256 pairs
  // fall through to eight. Counts of -1 end as monochrome.
  if (pairs >= kPairCount16) {
    if (rgb && colours >= 0x1000000) return ColourDepth::direct;
    if (colours >= 256) return ColourDepth::cube256;
    if (colours >= 16) return ColourDepth::sixteen;
  }
  if (colours >= 8 && pairs >= kPairCount8) return ColourDepth::eight;
  return ColourDepth::monochrome;
}

bool directColourRequested(const char* colorterm) {
  const std::string_view value = colorterm == nullptr ? "" : colorterm;
  return value == "truecolor" || value == "24bit";
}

std::string directTerminalName(const char* term) {
  std::string name = term == nullptr ? "" : term;
  if (name.empty() || name.ends_with("-direct")) return {};
  for (std::string_view suffix : {"-256color", "-88color", "-16color", "-color"}) {
    if (name.ends_with(suffix)) {
      name.resize(name.size() - suffix.size());
      break;
    }
  }
  return name + "-direct";
}

int terminalColour(int paletteIndex, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::sixteen:
      // The low three bits are reordered and the bright bit is kept: 9 becomes 4 + 8 = 12. The
      // default branch drops that bit, so 14 becomes 3.
      return kAnsi[paletteIndex & 7] + (paletteIndex & 8);
    case ColourDepth::cube256:
      return nearest256(kPalette[paletteIndex & 15]);
    case ColourDepth::direct:
      return static_cast<int>(kPalette[paletteIndex & 15]);
    default:
      return kAnsi[paletteIndex & 7];
  }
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

// Outside the eight-colour depth the pair must be at least 1, since pair 0 has no palette colours.
// Pair 194 gives 193 / 16 = 12 and 193 % 16 = 1.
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
      // Only a space can become a block, as any other glyph would be lost; behind text a bright
      // background falls back to its dark colour.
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
    case ColourDepth::cube256:
    case ColourDepth::direct:
      style.pair = pairNumber(cell.foreground & 15, cell.background & 15, depth);
      break;
  }
  return style;
}

}  // namespace zonedial::platform
