// Build-time tool: the program's icon, drawn by its own raster. The graphics
// title's logo is drawn on a console as the title draws it, its rows doubled
// as the window shows them, framed in a black square and scaled down.
//
//   zd_icon_gen SIZE OUTPUT.png
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/files/memory_file_system.h"
#include "platform/frontend.h"
#include "platform/raster/png_writer.h"
#include "platform/sound/silent_tone_device.h"
#include "screens/start_screens.h"

namespace {

using zonedial::platform::kPixelHeight;
using zonedial::platform::kPixelWidth;

// Shows nothing and has no keys: only the picture the console draws is wanted.
class NoFrontend : public zonedial::platform::Frontend {
 public:
  void present(const zonedial::platform::VideoMemory&, zonedial::platform::ScreenCue) override {}
  zonedial::platform::WaitResult wait(zonedial::platform::KeyQueue&,
                                      std::optional<zonedial::platform::Clock::time_point>,
                                      int) override {
    return {.inputEnded = true};
  }
  bool realTime() const override { return false; }
  bool interactive() const override { return false; }
  zonedial::platform::ToneDevice& toneDevice() override { return tones_; }

 private:
  zonedial::platform::SilentToneDevice tones_;
};

struct Square {
  int side = 0;
  std::vector<uint8_t> pixels;  // palette indexes, row by row
  uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * side + x]; }
};

// The logo's pixels, rows doubled, centred in a black square with a margin.
Square framedLogo(const zonedial::platform::VideoMemory& screen) {
  int left = kPixelWidth, right = -1, top = kPixelHeight, bottom = -1;
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      if (screen.pixel(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) throw std::runtime_error("the logo drew nothing");
  const int width = right - left + 1, height = 2 * (bottom - top + 1);
  const int side = std::max(width, height) * 8 / 7;  // a margin of 1/16 of a side each way
  Square square{side, std::vector<uint8_t>(static_cast<std::size_t>(side) * side, 0)};
  const int offsetX = (side - width) / 2, offsetY = (side - height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      square.pixels[static_cast<std::size_t>(offsetY + y) * side + offsetX + x] =
          screen.pixel(left + x, top + y / 2);
    }
  }
  return square;
}

// Each target pixel takes the commonest colour of the logo among the source
// pixels it covers, so one-pixel lines survive the reduction.
std::vector<uint8_t> reduced(const Square& square, int size) {
  std::vector<uint8_t> out(static_cast<std::size_t>(size) * size, 0);
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      std::array<int, 16> counts{};
      const int x0 = tx * square.side / size, x1 = std::max(x0 + 1, (tx + 1) * square.side / size);
      const int y0 = ty * square.side / size, y1 = std::max(y0 + 1, (ty + 1) * square.side / size);
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++counts[square.at(x, y)];
      }
      counts[0] = 0;
      const auto most = std::max_element(counts.begin(), counts.end());
      if (*most > 0)
        out[static_cast<std::size_t>(ty) * size + tx] = static_cast<uint8_t>(most - counts.begin());
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zd_icon_gen SIZE OUTPUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "zd_icon_gen: a size from 16 to 1024, not %s\n", argv[1]);
    return 2;
  }
  try {
    NoFrontend frontend;
    zonedial::platform::MemoryFileSystem files;
    zonedial::Console console(frontend, files, {});
    console.setScreenMode(8);
    zonedial::drawTitleLogo(console);
    const std::string png = zonedial::platform::encodeIndexedPng(
        size, size, reduced(framedLogo(console.screen()), size));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zd_icon_gen: %s\n", failure.what());
    return 1;
  }
  return 0;
}
