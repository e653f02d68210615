// Build-time tool: the program's icon, drawn by its own raster from the lines
// of the graphics title's logo, its rows doubled as the window shows them.
// Every stroke is as wide as a fixed share of the icon, so the picture keeps
// its weight at every size; a white rim under the coloured strokes keeps the
// dark ones visible on a dark panel, and the background is transparent.
//
//   zd_icon_gen SIZE OUTPUT.png   the icon as a SIZE x SIZE RGBA PNG
//   zd_icon_gen OUTPUT.svg        the same lines as a scalable icon
//   zd_icon_gen SIZE OUTPUT.cpp   the SIZE x SIZE pixels as the window's
//                                 kWindowIconPixels (window_icon.h)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/line_art.h"
#include "platform/raster/png_writer.h"
#include "platform/video_memory.h"
#include "screens/start_screens.h"

namespace {

using zonedial::platform::LineArt;
using zonedial::platform::LineStroke;

// In the logo's units (mode 8 pixels, rows doubled).
constexpr float kStrokeWidth = 14;
constexpr float kRimWidth = 4;  // each side of a stroke
constexpr uint32_t kRimColour = 0xFFFFFF;

// The logo's lines, each twice: all rims first, then the coloured strokes.
LineArt iconArt() {
  std::vector<LineStroke> strokes;
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const zonedial::LogoShape& shape : zonedial::titleLogoShapes()) {
    LineStroke stroke{
        .x1 = static_cast<float>(shape.x1),
        .y1 = 2.0f * static_cast<float>(shape.y1),
        .x2 = static_cast<float>(shape.x2),
        .y2 = 2.0f * static_cast<float>(shape.y2),
        .radius = shape.radius,
        .width = kStrokeWidth,
        .colour = zonedial::platform::kPalette[static_cast<std::size_t>(shape.colour) & 15]};
    const float reach = stroke.radius + stroke.width / 2 + kRimWidth;
    left = std::min({left, stroke.x1 - reach, stroke.x2 - reach});
    right = std::max({right, stroke.x1 + reach, stroke.x2 + reach});
    top = std::min({top, stroke.y1 - reach, stroke.y2 - reach});
    bottom = std::max({bottom, stroke.y1 + reach, stroke.y2 + reach});
    strokes.push_back(stroke);
  }
  // A margin of 1/32 of the side each way, the logo centred.
  const float side = std::max(right - left, bottom - top) * 16 / 15;
  const float dx = (side - (right - left)) / 2 - left, dy = (side - (bottom - top)) / 2 - top;
  LineArt art{.side = side, .strokes = {}};
  for (LineStroke& stroke : strokes) {
    stroke.x1 += dx, stroke.x2 += dx, stroke.y1 += dy, stroke.y2 += dy;
    LineStroke rim = stroke;
    rim.width += 2 * kRimWidth;
    rim.colour = kRimColour;
    art.strokes.push_back(rim);
  }
  art.strokes.insert(art.strokes.end(), strokes.begin(), strokes.end());
  return art;
}

std::string pixelSource(int size, const std::vector<uint32_t>& pixels) {
  std::string source =
      "// Drawn at build time by tools/icon_gen.cpp from the title's logo.\n"
      "#include \"frontends/window/window_icon.h\"\n\n"
      "namespace zonedial::platform {\n\n";
  source += "static_assert(kWindowIconSide == " + std::to_string(size) + ");\n";
  source += "const std::array<uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels = {\n";
  char word[16];
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::snprintf(word, sizeof word, "0x%08x,", static_cast<unsigned>(pixels[i]));
    source += (i % 8 == 0 ? "    " : " ") + std::string(word) + (i % 8 == 7 ? "\n" : "");
  }
  return source + "};\n\n}  // namespace zonedial::platform\n";
}

void write(const std::string& bytes, const std::string& path) {
  if (!zonedial::platform::writeFileBytes(bytes, path))
    throw std::runtime_error("cannot write " + path);
}

int usage() {
  std::fprintf(stderr,
               "usage: zd_icon_gen SIZE OUTPUT.png | zd_icon_gen SIZE OUTPUT.cpp | zd_icon_gen "
               "OUTPUT.svg\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view last = argc > 1 ? argv[argc - 1] : "";
  if (argc == 2 && last.ends_with(".svg")) {
    try {
      write(zonedial::platform::lineArtSvg(iconArt()), argv[1]);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "zd_icon_gen: %s\n", failure.what());
      return 1;
    }
    return 0;
  }
  if (argc != 3 || !(last.ends_with(".png") || last.ends_with(".cpp"))) return usage();
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "zd_icon_gen: a size from 16 to 1024, not %s\n", argv[1]);
    return 2;
  }
  try {
    const std::vector<uint32_t> pixels = zonedial::platform::drawLineArt(iconArt(), size);
    write(last.ends_with(".png") ? zonedial::platform::encodeRgbaPng(size, size, pixels)
                                 : pixelSource(size, pixels),
          argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zd_icon_gen: %s\n", failure.what());
    return 1;
  }
  return 0;
}
