// The mode 8 picture as a PNG file: 640x200, 4-bit indexed colour with the
// 16 palette colours (kPalette), so a pixel's index survives the round trip.
// Other pictures in the same colours too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/video_memory.h"

namespace zonedial::platform {

// The complete PNG file of screen.pixels.
std::string encodePng(const VideoMemory& screen);

// Any picture of palette indexes 0-15, row by row (width * height of them),
// as an 8-bit indexed PNG with the same palette.
std::string encodeIndexedPng(int width, int height, std::span<const uint8_t> indexes);

// A complete 8-bit RGB PNG file of `width` x `height` pixels of 0x00RRGGBB,
// row by row; `rgb` holds at least width * height of them. For pictures in
// any colours, such as a scaled-down window.
std::string encodeRgbPng(int width, int height, std::span<const uint32_t> rgb);

// The same with transparency: pixels of 0xAARRGGBB (alpha 0 transparent,
// 255 opaque; colours not premultiplied), as an 8-bit RGBA PNG.
std::string encodeRgbaPng(int width, int height, std::span<const uint32_t> argb);

// Writes encodePng(screen) to path, replacing the file. False, with errno
// set, when the file cannot be written.
bool writePng(const VideoMemory& screen, const std::filesystem::path& path);

// Writes `bytes` to path, replacing the file; false, with errno set, when it
// cannot be written.
bool writeFileBytes(const std::string& bytes, const std::filesystem::path& path);

}  // namespace zonedial::platform
