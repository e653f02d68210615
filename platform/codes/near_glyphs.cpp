#include "platform/codes/near_glyphs.h"

#include <utility>

#include "platform/codes/cp437.h"

namespace zonedial::platform {
namespace {

// The DEC special graphics set (bytes 0x5F-0x7E once it is selected), as
// the emulator gives it; those with an exact glyph map through cp437.h.
constexpr std::pair<char32_t, uint8_t> kDecGraphics[] = {
    // ` the diamond: the card suit's.
    {0x25C6, 0x04},
    // b-e, h, i: the pictures of the controls HT FF CR LF NL VT, as the
    // glyphs the old screen gave those very bytes.
    {0x2409, 0x09},
    {0x240C, 0x0C},
    {0x240D, 0x0D},
    {0x240A, 0x0A},
    {0x2424, 0x0A},
    {0x240B, 0x0B},
    // o-s: the horizontal scan lines 1, 3, 7 and 9 (5 is the ordinary line);
    // the upper ones sit nearest the middle line, the lower nearest '_'.
    {0x23BA, 0xC4},
    {0x23BB, 0xC4},
    {0x23BC, '_'},
    {0x23BD, '_'},
    // y z: less and greater than or equal, slanted; | not equal, as two bars
    // crossed by a stroke.
    {0x2A7D, 0xF3},
    {0x2A7E, 0xF2},
    {0x2260, 0xD8},
};

// Characters of modern text and terminal programs with a stand-in any reader takes for them.
constexpr std::pair<char32_t, uint8_t> kNearMatches[] = {
    // Broken bar, multiplication sign.
    {0x00A6, 0xB3},
    {0x00D7, 'x'},
    // Spaces of other widths.
    {0x2002, ' '},
    {0x2003, ' '},
    {0x2009, ' '},
    {0x200A, ' '},
    {0x202F, ' '},
    // Hyphens, dashes, the minus sign; the horizontal bar as a line.
    {0x2010, '-'},
    {0x2011, '-'},
    {0x2012, '-'},
    {0x2013, '-'},
    {0x2014, '-'},
    {0x2212, '-'},
    {0x2015, 0xC4},
    // Curly quotes and primes, single guillemets.
    {0x2018, '\''},
    {0x2019, '\''},
    {0x201A, ','},
    {0x201B, '\''},
    {0x2032, '\''},
    {0x201C, '"'},
    {0x201D, '"'},
    {0x201E, '"'},
    {0x201F, '"'},
    {0x2033, '"'},
    {0x2039, '<'},
    {0x203A, '>'},
    // The ellipsis: one cell holds one dot.
    {0x2026, '.'},
    // Pointers and bullets.
    {0x2023, 0x10},
    {0x25B6, 0x10},
    {0x25B8, 0x10},
    {0x25C0, 0x11},
    {0x25C2, 0x11},
    {0x25CF, 0x07},
    {0x2043, '-'},
    {0x25E6, 0x09},
    {0x25AA, 0xFE},
    {0x25FE, 0xFE},
    // Check marks as the square root's tick, ballot crosses as x.
    {0x2713, 0xFB},
    {0x2714, 0xFB},
    {0x2717, 'x'},
    {0x2718, 'x'},
    // Heavy, dashed and rounded box drawing as the light lines.
    {0x2501, 0xC4},
    {0x2503, 0xB3},
    {0x2504, 0xC4},
    {0x2505, 0xC4},
    {0x2506, 0xB3},
    {0x2507, 0xB3},
    {0x2508, 0xC4},
    {0x2509, 0xC4},
    {0x250A, 0xB3},
    {0x250B, 0xB3},
    {0x254C, 0xC4},
    {0x254D, 0xC4},
    {0x254E, 0xB3},
    {0x254F, 0xB3},
    {0x250F, 0xDA},
    {0x2513, 0xBF},
    {0x2517, 0xC0},
    {0x251B, 0xD9},
    {0x2523, 0xC3},
    {0x252B, 0xB4},
    {0x2533, 0xC2},
    {0x253B, 0xC1},
    {0x254B, 0xC5},
    {0x256D, 0xDA},
    {0x256E, 0xBF},
    {0x256F, 0xD9},
    {0x2570, 0xC0},
};

template <std::size_t N>
std::optional<uint8_t> lookUp(const std::pair<char32_t, uint8_t> (&table)[N], char32_t point) {
  for (const auto& [from, code] : table) {
    if (from == point) return code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint8_t> nearestCp437(char32_t point) {
  if (const auto exact = unicodeToCp437(point)) return exact;
  if (const auto graphic = lookUp(kDecGraphics, point)) return graphic;
  return lookUp(kNearMatches, point);
}

}  // namespace zonedial::platform
