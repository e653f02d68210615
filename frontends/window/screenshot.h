// F12's picture of the window: the 640x400 frame as it shows now, saved as
// a PNG in the working directory under a name that says when it was taken.
// A name already taken gets a number rather than being written over.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace zonedial::platform {

// zonedial-YYYYMMDD-HHMMSS.png, or with "-N" before ".png" for N >= 1.
std::string screenshotName(const std::tm& when, int number = 0);

struct SavedScreenshot {
  std::string name;  // the file written, or the one that could not be
  int error = 0;     // errno of the failure, 0 when saved
};

// Writes `frame` (640x400 of 0x00RRGGBB) to the first free name for `when`.
SavedScreenshot saveScreenshot(std::span<const uint32_t> frame, const std::tm& when);

}  // namespace zonedial::platform
