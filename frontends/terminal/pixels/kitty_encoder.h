// The mode-8 picture in the kitty graphics protocol: 24-bit RGB at the
// device size, zlib-compressed (o=z), base64 in chunks, with replies
// suppressed (q=2) so none reaches the keyboard. Pure.
#pragma once

#include <cstdint>
#include <string>

#include "frontends/terminal/pixels/picture.h"

namespace zonedial::platform {

// Transmits the picture as image `id` and shows it as that image's one
// placement, on the cell where the cursor stands (geometry.column(),
// geometry.row()) offset by geometry.insideX() and insideY(), without moving
// the cursor. Sending it again with the same id replaces the picture in place.
std::string encodeKitty(const PictureIndexes& picture, const PictureGeometry& geometry,
                        uint32_t id);

// Removes image `id`, its placements and its data from the terminal.
std::string deleteKittyImage(uint32_t id);

// The picture's raw RGB bytes, row by row at the device size.
std::string kittyRgb(const PictureIndexes& picture, const PictureGeometry& geometry);

std::string base64(const std::string& bytes);

}  // namespace zonedial::platform
