/*
 * Turns a list of strokes into pixels or into SVG text, two paths that share only the stroke data.
 * For pixels, each sample point is tested against the strokes in order and blended, the samples of
 * a pixel are averaged, and the average is packed into one integer. Colours stay premultiplied by
 * alpha until that packing, so transparent samples add no colour of their own. The SVG path writes
 * one element per stroke in the same order, so later ones cover earlier ones there too.
 */
#include "platform/raster/line_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zonedial::platform {
namespace {

constexpr int kSamplesPerAxis = 4;

struct Colour {
  float red = 0, green = 0, blue = 0, alpha = 0;  // premultiplied by alpha
};

// Distance to the stroke's centre line: a ring of radius 3 is 2 away from a point 5 from its
// centre. Clamping t to the ends gives round caps, and a stroke of no length becomes a dot.
float distanceToStroke(const LineStroke& stroke, float x, float y) {
  if (stroke.radius > 0) return std::fabs(std::hypot(x - stroke.x1, y - stroke.y1) - stroke.radius);
  const float dx = stroke.x2 - stroke.x1, dy = stroke.y2 - stroke.y1;
  const float length2 = dx * dx + dy * dy;
  const float t =
      length2 > 0 ? std::clamp(((x - stroke.x1) * dx + (y - stroke.y1) * dy) / length2, 0.0f, 1.0f)
                  : 0;
  return std::hypot(x - (stroke.x1 + t * dx), y - (stroke.y1 + t * dy));
}

// The colour at one sample point: the strokes that reach it, later ones over
// earlier ones.
Colour sample(const LineArt& art, float x, float y) {
  Colour out;
  for (const LineStroke& stroke : art.strokes) {
    if (distanceToStroke(stroke, x, y) > stroke.width / 2) continue;
    const float a = stroke.opacity;
    out.red = ((stroke.colour >> 16) & 0xFF) / 255.0f * a + out.red * (1 - a);
    out.green = ((stroke.colour >> 8) & 0xFF) / 255.0f * a + out.green * (1 - a);
    out.blue = (stroke.colour & 0xFF) / 255.0f * a + out.blue * (1 - a);
    out.alpha = a + out.alpha * (1 - a);
  }
  return out;
}

// Undoes the premultiplication; alpha must not be zero, which pixel() ensures by returning early.
uint32_t channel(float premultiplied, float alpha) {
  return static_cast<uint32_t>(std::lround(std::clamp(premultiplied / alpha, 0.0f, 1.0f) * 255));
}

uint32_t pixel(const Colour& sum) {
  const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(sum.alpha, 0.0f, 1.0f) * 255));
  if (alpha == 0) return 0;
  return alpha << 24 | channel(sum.red, sum.alpha) << 16 | channel(sum.green, sum.alpha) << 8 |
         channel(sum.blue, sum.alpha);
}

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string hexColour(uint32_t colour) {
  // Exactly "#", six digits and the terminating zero; the mask below keeps it to six.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

std::string svgElement(const LineStroke& stroke) {
  std::string paint =
      " stroke=\"" + hexColour(stroke.colour) + "\" stroke-width=\"" + number(stroke.width) + "\"";
  if (stroke.opacity < 1) paint += " stroke-opacity=\"" + number(stroke.opacity) + "\"";
  if (stroke.radius > 0) {
    return "  <circle cx=\"" + number(stroke.x1) + "\" cy=\"" + number(stroke.y1) + "\" r=\"" +
           number(stroke.radius) + "\" fill=\"none\"" + paint + "/>\n";
  }
  return "  <line x1=\"" + number(stroke.x1) + "\" y1=\"" + number(stroke.y1) + "\" x2=\"" +
         number(stroke.x2) + "\" y2=\"" + number(stroke.y2) + "\" stroke-linecap=\"round\"" +
         paint + "/>\n";
}

}  // namespace

std::vector<uint32_t> drawLineArt(const LineArt& art, int size) {
  // A negative size gives an empty vector, as zero does, and the loops then never run.
  std::vector<uint32_t> out(static_cast<std::size_t>(std::max(size, 0)) * std::max(size, 0));
  const float unit = art.side / static_cast<float>(size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis.
          const Colour c = sample(art, (px + (sx + 0.5f) / kSamplesPerAxis) * unit,
                                  (py + (sy + 0.5f) / kSamplesPerAxis) * unit);
          sum.red += c.red, sum.green += c.green, sum.blue += c.blue, sum.alpha += c.alpha;
        }
      }
      // With 8 of 16 samples opaque red, red and alpha both average 0.5, and the pixel becomes
      // 0x80FF0000: half transparent, yet full red.
      constexpr float kSamples = kSamplesPerAxis * kSamplesPerAxis;
      sum.red /= kSamples, sum.green /= kSamples, sum.blue /= kSamples, sum.alpha /= kSamples;
      out[static_cast<std::size_t>(py) * size + px] = pixel(sum);
    }
  }
  return out;
}

std::string lineArtSvg(const LineArt& art) {
  const std::string side = number(art.side);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
  for (const LineStroke& stroke : art.strokes) svg += svgElement(stroke);
  return svg + "</svg>\n";
}

}  // namespace zonedial::platform
