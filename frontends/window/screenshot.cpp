/*
 * Encodes the frame as PNG once, then tries one file name after another until a write ends in
 * anything but EEXIST. Creating the file exclusively is itself the test for a free name. Failures
 * come back as errno values in the result.
 */
#include "frontends/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "frontends/common/frame_render.h"
#include "platform/process/full_write.h"
#include "platform/raster/png_writer.h"

namespace zonedial::platform {
namespace {

// More screenshots in one second than a person can take.
constexpr int kNumbersTried = 100;

int writeNew(const std::string& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = writeFully(fd, bytes);
  // The first error is kept; close counts too, as it can report a write that failed late.
  if (::close(fd) != 0 && error == 0) error = errno;
  // Half a picture would pass for a whole one.
  if (error != 0) ::unlink(name.c_str());
  return error;
}

}  // namespace

std::string screenshotName(const std::tm& when, int number) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  std::string name = std::string("zonedial-") + stamp;
  if (number > 0) name.append("-").append(std::to_string(number));
  return name + ".png";
}

SavedScreenshot saveScreenshot(std::span<const uint32_t> frame, const std::tm& when) {
  const std::string png = encodeRgbPng(kFrameWidth, kFrameHeight, frame);
  SavedScreenshot saved;
  for (int number = 0; number < kNumbersTried; ++number) {
    saved.name = screenshotName(when, number);
    saved.error = writeNew(saved.name, png);
    // Only a taken name is worth another number. When numbers 0 to 99 are all taken, the result
    // holds EEXIST and the name ending in -99.
    if (saved.error != EEXIST) return saved;
  }
  return saved;
}

}  // namespace zonedial::platform
