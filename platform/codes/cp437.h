// Code page 437, the character set of the old screen and its files, and
// Unicode. The mapping is the display one: every byte has a glyph, so the
// control range 0x01-0x1F shows its classic symbols and 0x7F the house.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zonedial::platform {

// The glyph a byte shows: 0x00 as a blank, 0xFF as a no-break space.
char32_t cp437ToUnicode(uint8_t code);

// The byte for a code point: ASCII (controls included) maps to itself, the
// display glyphs back to their bytes; nullopt for a code point without one.
std::optional<uint8_t> unicodeToCp437(char32_t point);

// Every byte as its glyph, in UTF-8.
std::string cp437ToUtf8(std::string_view bytes);

// UTF-8 to bytes; a code point without a byte, or a malformed sequence,
// becomes '?'.
std::string utf8ToCp437(std::string_view utf8);

// The code point at the start of `text` (which is not empty) and the bytes
// it takes, at least 1; U+FFFD for a malformed sequence.
struct Utf8Step {
  char32_t point;
  std::size_t size;
};
Utf8Step decodeUtf8(std::string_view text);

// One code point in UTF-8.
std::string encodeUtf8(char32_t point);

}  // namespace zonedial::platform
