/*
 * Turns palette indexes into terminal commands in a chain of whole strings: scaled RGB, zlib data,
 * base64 text, then escape sequences of limited size. The geometry must have a scale of at least 1
 * and positive cell sizes, since both are divided by along the way. An image is replaced or
 * deleted by the id it was sent with, so the caller has to keep that number.
 */
#include "frontends/terminal/pixels/kitty_encoder.h"

#include <zlib.h>

#include <stdexcept>

namespace zonedial::platform {
namespace {

// Being a multiple of 4, it cuts the payload between whole base64 groups.
constexpr size_t kChunk = 4096;  // the largest base64 payload of one command
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string compressed(const std::string& raw) {
  // size goes in as the capacity of the buffer and comes back as the length written, which is why
  // out is resized afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  // Level 1: the picture is long runs, which the fastest level already packs well.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                1) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the uint8_t casts a negative char would be sign-extended and its high bits would
    // overwrite the neighbouring bytes.
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  // One or two bytes may be left over. For "f" (0x66) v is 0x660000, whose top two groups are 25
  // and 32, giving "Zg" and then two '='.
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string kittyRgb(const PictureIndexes& picture, const PictureGeometry& geometry) {
  const int width = geometry.width();
  const int height = geometry.height();
  std::string rgb(static_cast<size_t>(width) * height * 3, '\0');
  size_t at = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t colour = kPalette[scaledPixel(picture, geometry, x, y)];
      rgb[at++] = static_cast<char>(colour >> 16);
      rgb[at++] = static_cast<char>(colour >> 8);
      rgb[at++] = static_cast<char>(colour);
    }
  }
  return rgb;
}

std::string encodeKitty(const PictureIndexes& picture, const PictureGeometry& geometry,
                        uint32_t id) {
  const std::string payload = base64(compressed(kittyRgb(picture, geometry)));
  std::string out;
  const std::string keys = "a=T,q=2,f=24,o=z,s=" + std::to_string(geometry.width()) +
                           ",v=" + std::to_string(geometry.height()) + ",i=" + std::to_string(id) +
                           ",p=1,C=1,X=" + std::to_string(geometry.insideX()) +
                           ",Y=" + std::to_string(geometry.insideY());
  // The test for at == 0 yields one command even for an empty payload. A payload of 10000
  // characters goes out as 4096, 4096 and 1808, with m=1, m=1 and m=0.
  for (size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += keys + ',';
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string deleteKittyImage(uint32_t id) {
  return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\";
}

}  // namespace zonedial::platform
