// The two bitmap fonts of code page 437, compiled into the program (made at
// build time from the system's console and unifont fonts, so nothing reads a
// font file at run time). Each glyph row is one byte, bit 7 the leftmost
// pixel, rows from the top.
#pragma once

#include <array>
#include <cstdint>

namespace zonedial::platform {

using Glyph8x8 = std::array<uint8_t, 8>;
using Glyph8x16 = std::array<uint8_t, 16>;

// The 8x8 glyph of mode 8 text.
const Glyph8x8& font8x8(uint8_t code);

// The 8x16 glyph of text mode, for front-ends that draw pixels themselves.
const Glyph8x16& font8x16(uint8_t code);

}  // namespace zonedial::platform
