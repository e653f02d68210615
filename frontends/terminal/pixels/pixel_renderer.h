// How the mode-8 picture is drawn in a terminal, chosen from ZONEDIAL_PIXELS
// and, for `auto`, from the terminal's replies to the graphics queries.
// Pure.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontends/terminal/pixels/terminal_replies.h"

namespace zonedial::platform {

enum class PixelsSetting : uint8_t { automatic, kitty, sixel, cells, blocks };

enum class PictureRenderer : uint8_t {
  braille,    // cells: block and braille glyphs (the default)
  quadrants,  // blocks: quadrant blocks, 2x2 per cell, for fonts without braille
  sixel,
  kitty,
};

// `auto`, `kitty`, `sixel`, `cells` or `blocks`; anything else (or unset) is auto.
PixelsSetting pixelsSetting(const char* value);

// Whether the terminal must be asked for its graphics protocols.
inline bool asksForGraphics(PixelsSetting setting) {
  return setting == PixelsSetting::automatic;
}

// kitty when the graphics query was answered OK, else sixel when DA1 has
// attribute 4, else the braille cells. A setting other than auto wins.
PictureRenderer chooseRenderer(PixelsSetting setting, const TerminalReplies& replies);

inline bool drawsPixels(PictureRenderer renderer) {
  return renderer == PictureRenderer::sixel || renderer == PictureRenderer::kitty;
}

std::string_view rendererName(PictureRenderer renderer);

}  // namespace zonedial::platform
