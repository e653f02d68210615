/*
 * Settles how the picture is drawn in two steps: the setting's text becomes an enum value, then a
 * forced setting maps straight to its renderer and the automatic one goes by the terminal's
 * replies.
 */
#include "frontends/terminal/pixels/pixel_renderer.h"

#include <string>

namespace zonedial::platform {

PixelsSetting pixelsSetting(const char* value) {
  // A string_view must not be built from a null pointer, hence the replacement. The comparisons
  // are exact, so "KITTY" counts as automatic.
  const std::string_view text = value == nullptr ? "" : value;
  if (text == "kitty") return PixelsSetting::kitty;
  if (text == "sixel") return PixelsSetting::sixel;
  if (text == "cells") return PixelsSetting::cells;
  if (text == "blocks") return PixelsSetting::blocks;
  return PixelsSetting::automatic;
}

PictureRenderer chooseRenderer(PixelsSetting setting, const TerminalReplies& replies) {
  switch (setting) {
    case PixelsSetting::kitty:
      return PictureRenderer::kitty;
    case PixelsSetting::sixel:
      return PictureRenderer::sixel;
    case PixelsSetting::cells:
      return PictureRenderer::braille;
    case PixelsSetting::blocks:
      return PictureRenderer::quadrants;
    case PixelsSetting::automatic:
      break;
  }
  // The order matters for a terminal that offers both protocols: it gets kitty.
  if (replies.kittyGraphics) return PictureRenderer::kitty;
  if (replies.sixel) return PictureRenderer::sixel;
  return PictureRenderer::braille;
}

// The names are the setting words, so passing one back through pixelsSetting and chooseRenderer
// gives the same renderer.
std::string_view rendererName(PictureRenderer renderer) {
  switch (renderer) {
    case PictureRenderer::braille:
      return "cells";
    case PictureRenderer::quadrants:
      return "blocks";
    case PictureRenderer::sixel:
      return "sixel";
    case PictureRenderer::kitty:
      return "kitty";
  }
  return "cells";
}

}  // namespace zonedial::platform
