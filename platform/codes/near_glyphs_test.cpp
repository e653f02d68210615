#include "platform/codes/near_glyphs.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

TEST(NearGlyphsTest, StandIns) {
  const struct {
    char32_t point;
    std::optional<uint8_t> code;
  } cases[] = {
      {U'A', 'A'},
      {U'\u2264', 0xF3},  // exact glyphs come first
      {U'\u00B7', 0xFA},
      {U'\u2022', 0x07},  // middle dot and bullet are exact
      {U'\u2013', '-'},
      {U'\u2014', '-'},
      {U'\u2212', '-'},  // dashes, minus
      {U'\u2018', '\''},
      {U'\u2019', '\''},
      {U'\u201C', '"'},
      {U'\u201D', '"'},
      {U'\u2026', '.'},
      {U'\u00D7', 'x'},
      {U'\u2713', 0xFB},  // ellipsis, times, tick
      {U'\u25CF', 0x07},
      {U'\u25B6', 0x10},
      {U'\u25C0', 0x11},  // bullet, pointers
      {U'\u2501', 0xC4},
      {U'\u2503', 0xB3},  // heavy lines
      {U'\u256D', 0xDA},
      {U'\u256E', 0xBF},
      {U'\u256F', 0xD9},
      {U'\u2570', 0xC0},
      {U'\u20AC', std::nullopt},      // no euro sign
      {U'\u6F22', std::nullopt},      // nor ideographs
      {U'\U0001F600', std::nullopt},  // nor emoji
      {U'\u2A7C', std::nullopt},      // a neighbour of the DEC symbols
      {U'\U000F0000', std::nullopt},     // private use
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestCp437(c.point), c.code) << std::hex << static_cast<uint32_t>(c.point);
  }
}

}  // namespace
}  // namespace zonedial::platform
