// The mode-8 picture as one sixel image: 16 colour registers (the palette,
// in the whole percents sixel allows), every pixel given, run lengths where
// they save bytes. Pure.
#pragma once

#include <string>

#include "frontends/terminal/pixels/picture.h"

namespace zonedial::platform {

// The DCS ... ST sequence of the picture scaled by `geometry`, for drawing
// with the cursor on the cell geometry.column(), geometry.row(). The image
// starts at that cell's top-left corner, so the offset inside the cell is
// part of it, in colour 0 (the cleared cells' black).
std::string encodeSixel(const PictureIndexes& picture, const PictureGeometry& geometry);

// A palette channel (0-255) as the nearest whole percent, and back as a
// terminal reads it.
int sixelPercent(int channel);

}  // namespace zonedial::platform
