/*
 * Converts between code page 437 bytes and Unicode, one character at a time, with the string
 * functions looping over the single steps. Bytes become glyphs by indexing two tables; glyphs
 * become bytes by searching those same tables, so both directions stay in step when a table
 * changes. Towards bytes the conversion loses information: look-alikes merge and the rest turns
 * into '?'. Nothing is kept between calls, so a character split over two strings is not joined
 * here.
 */
#include "platform/codes/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zonedial::platform {
namespace {

// Glyphs of the bytes 0x00-0x1F and 0x80-0xFF; the rest are ASCII but 0x7F.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte less 0x80, so the order is the mapping: byte 0x82 is entry 2, U+00E9. No
// glyph may occur twice, here or in kLow, since the search back stops at the first match.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr char32_t kHouse = 0x2302;

// Look-alikes that other systems send for the same glyphs.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x03D5, 0xED},
    {0x2205, 0xED}, {0x2208, 0xEE}, {0x2211, 0xE4}, {0x00F8, 0xED},
};

}  // namespace

Utf8Step decodeUtf8(std::string_view text) {
  // Unsigned, since a signed char from 0x80 up would be negative and pass the ASCII test below.
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 only points
  // beyond U+10FFFF, so neither is accepted. `minimum` is the smallest point that needs the given
  // size.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2, point = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3, point = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4, point = lead & 0x07u, minimum = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (i >= text.size()) return {0xFFFD, i};
    const auto next = static_cast<uint8_t>(text[i]);
    // Only the bytes before the unfitting one are taken, so that one is decoded afresh: C3
    // followed by 'A' gives U+FFFD with size 1, and the 'A' survives.
    if ((next & 0xC0u) != 0x80u) return {0xFFFD, i};
    point = (point << 6) | (next & 0x3Fu);
  }
  const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
  // The bytes have the right form but a forbidden value, so the whole sequence is taken as one
  // error: ED A0 80 is the surrogate U+D800 and gives U+FFFD with size 3.
  if (point < minimum || point > 0x10FFFF || surrogate) return {0xFFFD, size};
  return {point, size};
}

char32_t cp437ToUnicode(uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return kHouse;
  if (code >= 0x80) return kHigh[code - 0x80];
  return code;
}

std::optional<uint8_t> unicodeToCp437(char32_t point) {
  // ASCII comes first so that controls keep their value: a newline gives 10, although byte 10
  // shows the glyph U+25D9.
  if (point < 0x80) return static_cast<uint8_t>(point);
  if (point == kHouse) return 0x7F;
  // Starts at 1 because entry 0 is the blank, which has already returned as ASCII.
  for (std::size_t i = 1; i < kLow.size(); ++i) {
    if (kLow[i] == point) return static_cast<uint8_t>(i);
  }
  const auto high = std::find(kHigh.begin(), kHigh.end(), point);
  if (high != kHigh.end()) return static_cast<uint8_t>(0x80 + (high - kHigh.begin()));
  // Aliases work in this direction only: U+03B2 gives 0xE1, but 0xE1 converts back to U+00DF.
  for (const auto& [alias, code] : kAliases) {
    if (alias == point) return code;
  }
  return std::nullopt;
}

std::string encodeUtf8(char32_t point) {
  std::string out;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    // The lead byte carries the size mark and the top bits, each later byte six more: U+00E9 gives
    // 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) out += encodeUtf8(cp437ToUnicode(static_cast<uint8_t>(byte)));
  return out;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = decodeUtf8(utf8);
    // U+FFFD has no byte in the tables, so malformed input ends up as '?' by the same path as an
    // unknown character.
    out += static_cast<char>(unicodeToCp437(step.point).value_or('?'));
    // The size is at least 1, which is what makes the loop end.
    utf8.remove_prefix(step.size);
  }
  return out;
}

}  // namespace zonedial::platform
