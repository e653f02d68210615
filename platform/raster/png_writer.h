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

// Writes encodePng(screen) to path, replacing the file. False, with errno
// set, when the file cannot be written.
bool writePng(const VideoMemory& screen, const std::filesystem::path& path);

}  // namespace zonedial::platform
