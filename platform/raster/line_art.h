// Line drawings at any size: round-capped strokes and circular rings of a
// given width in a square of `side` units, drawn in order (a later stroke
// covers an earlier one) onto a transparent square of any pixel size with
// coverage anti-aliasing, or written as the SVG of the same drawing. For
// pictures that must stay legible from a few dozen pixels up, such as the
// program's icon. Pure: values in, values out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zonedial::platform {

// A straight stroke from (x1, y1) to (x2, y2), or, with radius > 0, a ring
// of that radius around (x1, y1) (x2, y2 unused). width is the stroke's full
// width; colour is 0xRRGGBB, opacity from 0 (none) to 1.
struct LineStroke {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float radius = 0;
  float width = 1;
  uint32_t colour = 0;
  float opacity = 1;
};

struct LineArt {
  float side = 1;  // the square's side in the units of the strokes
  std::vector<LineStroke> strokes;
};

// size x size pixels of 0xAARRGGBB, row by row, colours not premultiplied;
// 0 (transparent) where no stroke reaches. Each pixel averages 4 x 4 samples.
std::vector<uint32_t> drawLineArt(const LineArt& art, int size);

// A standalone SVG file of the same strokes, its view box the square.
std::string lineArtSvg(const LineArt& art);

}  // namespace zonedial::platform
