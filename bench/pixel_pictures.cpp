// Bytes and time of one whole mode-8 picture in each pixel protocol: reads
// a 640x200 PNG of the screen (the headless interface's snapshot), then for
// a few cell sizes encodes it as sixel and as kitty and writes it to a
// pseudo-terminal whose far end drains it, as the terminal front-end does
// once the picture stops changing. Prints the bytes and the median time
// from the picture to its last byte written.
#include <png.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/pixels/kitty_encoder.h"
#include "frontends/terminal/pixels/picture.h"
#include "frontends/terminal/pixels/sixel_encoder.h"

using namespace zonedial::platform;

namespace {

bool readPicture(const char* path, VideoMemory& screen) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  if (image.width != kPixelWidth || image.height != kPixelHeight) return false;
  screen.mode = 8;
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    const uint32_t colour = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    screen.pixels[i] = static_cast<uint8_t>(std::find(kPalette.begin(), kPalette.end(), colour) -
                                            kPalette.begin());
  }
  return true;
}

void writeAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCREEN.png\n", argv[0]);
    return 2;
  }
  VideoMemory screen;
  if (!readPicture(argv[1], screen)) {
    std::fprintf(stderr, "%s: not a 640x200 picture in the palette\n", argv[1]);
    return 1;
  }
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 1;
  std::atomic<bool> running{true};
  std::thread drain([&] {
    char buffer[65536];
    while (running && read(master, buffer, sizeof buffer) > 0) {
    }
  });
  struct Protocol {
    const char* name;
    std::function<std::string(const PictureIndexes&, const PictureGeometry&)> encode;
  };
  const Protocol protocols[] = {
      {"sixel", encodeSixel},
      {"kitty",
       [](const PictureIndexes& p, const PictureGeometry& g) { return encodeKitty(p, g, 1); }},
  };
  constexpr int kRounds = 21;
  for (const auto& [width, height] : {std::pair{8, 16}, {10, 20}, {11, 22}, {16, 32}}) {
    const PictureGeometry geometry = *geometryFor(width, height);
    for (const Protocol& protocol : protocols) {
      std::vector<double> times;
      size_t bytes = 0;
      for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const std::string out = protocol.encode(pictureOf(screen), geometry);
        writeAll(slave, out);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        bytes = out.size();
      }
      std::sort(times.begin(), times.end());
      std::printf(
          "cells %2dx%2d (picture %4dx%3d) %s: %7zu bytes, %6.2f ms to the last byte (median of "
          "%d)\n",
          width, height, geometry.width(), geometry.height(), protocol.name, bytes,
          times[times.size() / 2], kRounds);
    }
  }
  running = false;
  close(slave);
  drain.join();
  close(master);
  return 0;
}
