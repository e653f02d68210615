/*
 * Checks both directions of the mapping, first on chosen bytes, then over the whole range, and
 * last through the UTF-8 string functions with well-formed and malformed input.
 */
#include "platform/codes/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zonedial::platform {
namespace {

TEST(Cp437Test, GlyphsOfTheSpecialBytes) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x1F, U'\u25BC'}, {0x41, U'A'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437Test, EveryByteButTheBlankOneRoundTrips) {
  // Collects the glyphs to prove them distinct; with a duplicate, the search back would find the
  // wrong byte. Byte 0 is left out because its blank maps back to 0x20.
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "duplicate glyph for " << code;
    EXPECT_EQ(unicodeToCp437(glyph), code);
  }
  EXPECT_EQ(unicodeToCp437(U'\n'), 10);  // controls typed stay controls
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);
}

TEST(Cp437Test, Utf8Conversions) {
  // The three characters take one, two and three bytes in UTF-8.
  EXPECT_EQ(cp437ToUtf8("A\x82\xdb"), "A\xc3\xa9\xe2\x96\x88");
  // Malformed input yields one '?' per decoding step, not per byte: C0 and AF each fail alone and
  // give two, while the surrogate and the cut-off character are each taken whole.
  const struct {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"Caf\xc3\xa9", "Caf\x82"},  {"\xe2\x82\xac", "?"},  // no byte for it
      {"\xc0\xaf", "??"},                                  // overlong
      {"\xed\xa0\x80", "?"},                               // surrogate
      {"\xe2\x96", "?"},                                   // cut off
      {"\xf0\x9f\x98\x80x", "?x"},                         // outside the plane
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace zonedial::platform
