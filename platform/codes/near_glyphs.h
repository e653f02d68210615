// The code page 437 byte that best shows a code point which has no exact
// glyph there, for what a terminal program writes: the DEC special graphics
// set (line drawing, the diamond, scan lines, the symbols) as an emulator
// hands it over in Unicode, and a few typographic characters (dashes, curly
// quotes, bullets, rounded and heavy box corners) whose stand-in any reader
// accepts. Only for showing text: files and typed keys keep the exact mapping
// of cp437.h, so a name never changes on its way through.
#pragma once

#include <cstdint>
#include <optional>

namespace zonedial::platform {

// The exact byte of cp437.h if there is one, else the nearest stand-in;
// nullopt for everything else.
std::optional<uint8_t> nearestCp437(char32_t point);

}  // namespace zonedial::platform
