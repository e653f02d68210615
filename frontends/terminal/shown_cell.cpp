/*
 * Turns a screen cell into one glyph with two colours. Text cells are translated from the code
 * page; in mode 8 a cell without text has its 8x8 pixels reduced to a background, a foreground and
 * an eight-dot mask, and the glyph set decides how that mask is drawn. Two further steps work on
 * finished results: one recolours blanks along a row, the other replaces a glyph with ASCII.
 */
#include "frontends/terminal/shown_cell.h"

#include <array>
#include <bit>

#include "platform/codes/cp437.h"

namespace zonedial::platform {
namespace {

constexpr int kDotColumns = 2;
constexpr int kDotRows = 4;
constexpr int kDotWidth = kCellPixels / kDotColumns;  // 4 pixels
constexpr int kDotHeight = kCellPixels / kDotRows;    // 2 pixels
// Half of a dot's eight pixels, so 4.
constexpr int kSolidDot = kDotWidth * kDotHeight / 2;

// Quadrant blocks indexed by upper-left | upper-right << 1 | lower-left << 2 | lower-right << 3.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// Braille dot bit for the dot at column, row of the 2x4 grid.
constexpr std::array<std::array<uint8_t, kDotRows>, kDotColumns> kBrailleBits = {{
    {0x01, 0x02, 0x04, 0x40},
    {0x08, 0x10, 0x20, 0x80},
}};

// Column 0 occupies the low four bits and column 1 the high four, with row 0 lowest in each. The
// masks in halfBlockGlyph rely on this layout.
bool dotSet(uint8_t mask, int column, int row) {
  return (mask >> (column * kDotRows + row)) & 1;
}

// The quadrant index when every quadrant's two dot rows agree.
int quadrantIndex(uint8_t mask) {
  int index = 0;
  for (int column = 0; column < kDotColumns; ++column) {
    for (int half = 0; half < 2; ++half) {
      const bool top = dotSet(mask, column, half * 2);
      if (top != dotSet(mask, column, half * 2 + 1)) return -1;
      if (top) index |= 1 << (half * 2 + column);
    }
  }
  return index;
}

// Braille numbers its dots in another order than the mask, hence the table: mask 0x08, the bottom
// left dot, becomes 0x40 and so U+2840.
char32_t brailleGlyph(uint8_t mask) {
  unsigned bits = 0;
  for (int column = 0; column < kDotColumns; ++column) {
    for (int row = 0; row < kDotRows; ++row) {
      if (dotSet(mask, column, row)) bits |= kBrailleBits[column][row];
    }
  }
  return U'\u2800' + bits;
}

}  // namespace

// Falls back to braille even for a solid mask if its shape does not divide into quadrants.
char32_t maskGlyph(uint8_t mask, bool solid) {
  if (mask == 0) return U' ';
  if (solid) {
    const int quadrant = quadrantIndex(mask);
    if (quadrant >= 0) return kQuadrants[quadrant];
  }
  return brailleGlyph(mask);
}

char32_t quadrantGlyph(uint8_t mask) {
  int index = 0;
  for (int column = 0; column < kDotColumns; ++column) {
    for (int half = 0; half < 2; ++half) {
      if (dotSet(mask, column, half * 2) || dotSet(mask, column, half * 2 + 1)) {
        index |= 1 << (half * 2 + column);
      }
    }
  }
  return kQuadrants[index];
}

// Picks the candidate that differs from the mask in the fewest dots. On a tie the earlier one
// stays, because the comparison is strict: 0x01 is three dots from both the upper and the left
// half, and gets the upper half.
char32_t halfBlockGlyph(uint8_t mask) {
  struct Candidate {
    uint8_t mask;
    char32_t glyph;
  };
  static constexpr std::array<Candidate, 5> kCandidates = {{
      {0x33, U'\u2580'},  // upper half
      {0xCC, U'\u2584'},  // lower half
      {0x0F, U'\u258C'},  // left half
      {0xF0, U'\u2590'},  // right half
      {0xFF, U'\u2588'},  // full
  }};
  // Every candidate shows something, so an empty mask has to be handled before the search.
  if (mask == 0) return U' ';
  const Candidate* best = &kCandidates[0];
  for (const Candidate& c : kCandidates) {
    if (std::popcount(static_cast<uint8_t>(c.mask ^ mask)) <
        std::popcount(static_cast<uint8_t>(best->mask ^ mask))) {
      best = &c;
    }
  }
  return best->glyph;
}

ShownCell pictureCell(const VideoMemory& screen, int row, int column, GlyphSet glyphs) {
  const int left = (column - 1) * kCellPixels;
  const int top = (row - 1) * kCellPixels;
  std::array<int, 16> counts{};
  for (int y = top; y < top + kCellPixels; ++y) {
    for (int x = left; x < left + kCellPixels; ++x) ++counts[screen.pixel(x, y) & 15];
  }
  int background = 0;
  // On equal counts the lower colour number wins, here and for the foreground, so the same pixels
  // always give the same cell.
  for (int c = 1; c < 16; ++c) {
    if (counts[c] > counts[background]) background = c;
  }
  // With 40 pixels of colour 0, 16 of colour 2 and 8 of colour 15, the foreground is 15. Colour 2
  // is then lost and shows as background.
  int foreground = -1;
  for (int c = 0; c < 16; ++c) {
    if (c == background || counts[c] == 0) continue;
    if (foreground < 0 || counts[c] < counts[foreground]) foreground = c;
  }
  const auto bg = static_cast<uint8_t>(background);
  // A single colour fills the block, so a blank in that colour is enough.
  if (foreground < 0) return {U' ', bg, bg, false};

  uint8_t mask = 0;
  bool solid = true;
  for (int dotColumn = 0; dotColumn < kDotColumns; ++dotColumn) {
    for (int dotRow = 0; dotRow < kDotRows; ++dotRow) {
      int hits = 0;
      for (int dy = 0; dy < kDotHeight; ++dy) {
        for (int dx = 0; dx < kDotWidth; ++dx) {
          const int x = left + dotColumn * kDotWidth + dx;
          const int y = top + dotRow * kDotHeight + dy;
          hits += (screen.pixel(x, y) & 15) == foreground;
        }
      }
      if (hits == 0) continue;
      mask |= 1 << (dotColumn * kDotRows + dotRow);
      // One weakly filled dot makes the whole cell thin. A vertical line one pixel wide hits 2 of
      // 8 pixels in each dot and so becomes braille, although its mask alone would fit the left or
      // right half block.
      solid = solid && hits >= kSolidDot;
    }
  }
  char32_t glyph = U' ';
  switch (glyphs) {
    case GlyphSet::unicode:
      glyph = maskGlyph(mask, solid);
      break;
    case GlyphSet::quadrants:
      glyph = quadrantGlyph(mask);
      break;
    case GlyphSet::halfBlocks:
      glyph = halfBlockGlyph(mask);
      break;
  }
  return {glyph, static_cast<uint8_t>(foreground), bg, false};
}

ShownCell shownCell(const VideoMemory& screen, int row, int column, GlyphSet glyphs) {
  const Cell& cell = screen.cell(row, column);
  if (screen.mode == 8) {
    if (!cell.text) return pictureCell(screen, row, column, glyphs);
    // A character fills its cell: glyph in the foreground, the rest colour 0.
    return {cp437ToUnicode(cell.character), static_cast<uint8_t>(cell.foreground & 15), 0, false};
  }
  // Foregrounds from 16 up mean blinking: 17 is colour 1, blinking. The background keeps three
  // bits, so it stays within 0-7.
  return {cp437ToUnicode(cell.character), static_cast<uint8_t>(cell.foreground & 15),
          static_cast<uint8_t>(cell.background & 7), cell.foreground >= 16};
}

// Works through the row one run of blanks at a time and changes just their foreground and blink;
// glyphs and backgrounds stay as they are.
void colourBlanks(std::span<ShownCell> cells) {
  const int count = static_cast<int>(cells.size());
  constexpr uint8_t kBlankForeground = 7;
  int column = 0;
  while (column < count) {
    if (cells[column].glyph != U' ') {
      ++column;
      continue;
    }
    int end = column;
    bool sameGround = true;
    while (end < count && cells[end].glyph == U' ') {
      sameGround = sameGround && cells[end].background == cells[column].background;
      ++end;
    }
    // The first two tests must come first: they keep the neighbour lookups inside the row. A run
    // touching either edge therefore gets the fixed colour, as does one whose neighbours or
    // backgrounds differ.
    const bool between = column > 0 && end < count && sameGround &&
                         cells[column - 1].foreground == cells[end].foreground &&
                         cells[column - 1].blink == cells[end].blink &&
                         cells[column - 1].background == cells[column].background &&
                         cells[end].background == cells[column].background;
    for (int i = column; i < end; ++i) {
      cells[i].foreground = between ? cells[end].foreground : kBlankForeground;
      cells[i].blink = between && cells[end].blink;
    }
    column = end;
  }
}

// Control characters and 0x7F are not printable, so they fall through to '?' like unknown glyphs.
char asciiStandIn(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<char>(glyph);
  // Within this range U+2591, the light shade, alone becomes ':', which keeps it apart from denser
  // blocks.
  if (glyph >= 0x2580 && glyph <= 0x259F) return glyph == 0x2591 ? ':' : '#';  // blocks, shades
  if (glyph == 0x2800) return ' ';
  if (glyph > 0x2800 && glyph <= 0x28FF) return '.';  // braille
  if (glyph >= 0x2500 && glyph <= 0x257F) {           // box drawing
    switch (glyph) {
      case 0x2500:
      case 0x2550:
        return '-';
      case 0x2502:
      case 0x2551:
        return '|';
      // Corners, junctions and the remaining box lines all become '+'.
      default:
        return '+';
    }
  }
  if (glyph == 0xA0) return ' ';
  return '?';
}

}  // namespace zonedial::platform
