// The mode 8 picture as a PNG file: 640x200, 4-bit indexed colour with the
// 16 palette colours (kPalette), so a pixel's index survives the round trip.
#pragma once

#include <filesystem>
#include <string>

#include "platform/video_memory.h"

namespace zonedial::platform {

// The complete PNG file of screen.pixels.
std::string encodePng(const VideoMemory& screen);

// Writes encodePng(screen) to path, replacing the file. False, with errno
// set, when the file cannot be written.
bool writePng(const VideoMemory& screen, const std::filesystem::path& path);

}  // namespace zonedial::platform
