/*
 * Writes the picture as bands of six pixel rows. For each band it gathers one bit mask per colour
 * and column, then emits a row of sixels for every colour that occurs, each laid over the last.
 * The part of the margin inside the first cell is drawn as pixels; whole cells of margin are left
 * to the cursor position.
 */
#include "frontends/terminal/pixels/sixel_encoder.h"

#include <array>
#include <vector>

namespace zonedial::platform {
namespace {

constexpr int kBandRows = 6;
constexpr char kSixelBase = 63;  // '?': a sixel with no pixel set
// "!4~" takes 3 characters for 4, whereas "!3~" would save nothing.
constexpr int kShortestRun = 4;  // "!n" costs more than repeating fewer characters

void appendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRun) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// One colour's row of sixels in a band, without the empty tail.
void appendColourRow(std::string& out, const uint8_t* bits, int width) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  int x = 0;
  while (x < end) {
    int run = x + 1;
    while (run < end && bits[run] == bits[x]) ++run;
    // A mask of 0-63 lands on the printable characters 63-126.
    appendRun(out, static_cast<char>(kSixelBase + bits[x]), run - x);
    x = run;
  }
}

void appendRegisters(std::string& out) {
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = kPalette[c];
    out += '#' + std::to_string(c) + ";2;" + std::to_string(sixelPercent((rgb >> 16) & 0xFF)) +
           ';' + std::to_string(sixelPercent((rgb >> 8) & 0xFF)) + ';' +
           std::to_string(sixelPercent(rgb & 0xFF));
  }
}

}  // namespace

int sixelPercent(int channel) {
  // Adding 127, about half of 255, rounds to the nearest: 0x55 gives 8627 / 255 = 33.
  return (channel * 100 + 127) / 255;
}

std::string encodeSixel(const PictureIndexes& picture, const PictureGeometry& geometry) {
  const int padX = geometry.insideX();
  const int padY = geometry.insideY();
  const int width = padX + geometry.width();
  const int height = padY + geometry.height();
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  appendRegisters(out);

  // Colour c owns the width bytes that start at c * width.
  std::vector<uint8_t> bits(static_cast<size_t>(16) * width);
  for (int top = 0; top < height; top += kBandRows) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> used{};
    for (int dy = 0; dy < kBandRows && top + dy < height; ++dy) {
      const int y = top + dy;
      for (int x = 0; x < width; ++x) {
        const bool pad = x < padX || y < padY;
        const int colour = pad ? 0 : scaledPixel(picture, geometry, x - padX, y - padY);
        // Bit 0 is the band's top row. In a short last band the bits of the missing rows stay
        // clear.
        bits[colour * width + x] |= static_cast<uint8_t>(1 << dy);
        used[colour] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[c]) continue;
      // '$' goes back to the left edge of the same band, so the next colour fills in its own
      // pixels.
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(c);
      appendColourRow(out, bits.data() + c * width, width);
    }
    // '-' starts the next band, and is left out after the last.
    if (top + kBandRows < height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace zonedial::platform
