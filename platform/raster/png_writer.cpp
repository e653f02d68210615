/*
 * Builds complete PNG files in memory as strings and, separately, writes bytes to disk. Each
 * encoder turns its pixels into rows with a leading filter byte, compresses all the rows as one
 * zlib stream and wraps the result in chunks. Their order matters to a reader: IHDR first, PLTE
 * before IDAT when pixels are palette indexes, IEND last. The two true-colour encoders share one
 * function and carry no palette. No state is kept between calls.
 */
#include "platform/raster/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zonedial::platform {
namespace {

constexpr int kBitDepth = 4;
constexpr int kIndexedColour = 3;
constexpr int kTrueColour = 2;
constexpr int kTrueColourAlpha = 6;
constexpr int kChannelDepth = 8;
constexpr std::size_t kRowBytes = kPixelWidth / 2;  // two 4-bit pixels a byte

// PNG integers have their most significant byte first on every machine, so the bytes come from
// shifts and not from memory: 640 (0x280) becomes 00 00 02 80.
void appendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void appendChunk(std::string& out, const char (&type)[5], const std::string& data) {
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  // The length written above counts the data alone, but the CRC also covers the type. Joining the
  // two lets a single crc32 call run over both.
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  appendBigEndian(out, static_cast<uint32_t>(
                           crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(typed.size()))));
}

// Makes the 13 data bytes of IHDR, whose order is fixed. The bit depth must match how the rows are
// packed: 4 for scanlines, 8 for the others.
std::string header(int width, int height, int bitDepth, int colourType = kIndexedColour) {
  std::string data;
  appendBigEndian(data, static_cast<uint32_t>(width));
  appendBigEndian(data, static_cast<uint32_t>(height));
  data += static_cast<char>(bitDepth);
  data += static_cast<char>(colourType);
  data += '\0';  // deflate
  data += '\0';  // adaptive filtering (each row says "none")
  data += '\0';  // not interlaced
  return data;
}

// Three bytes a colour, in index order. The entry count is not stored: a reader takes it from the
// chunk length divided by 3.
std::string palette() {
  std::string data;
  for (uint32_t rgb : kPalette) {
    data += static_cast<char>(rgb >> 16);
    data += static_cast<char>(rgb >> 8);
    data += static_cast<char>(rgb);
  }
  return data;
}

// Each row: filter byte 0, then the pixels, high nibble first.
std::string scanlines(const VideoMemory& screen) {
  std::string raw;
  raw.reserve(kPixelHeight * (kRowBytes + 1));
  for (int y = 0; y < kPixelHeight; ++y) {
    raw += '\0';
    for (int x = 0; x < kPixelWidth; x += 2) {
      // The left pixel goes in the high nibble, so indexes 5 and 12 become 0x5C. Masking keeps a
      // larger value from spilling into its neighbour.
      raw += static_cast<char>(((screen.pixel(x, y) & 15) << 4) | (screen.pixel(x + 1, y) & 15));
    }
  }
  return raw;
}

std::string deflate(const std::string& raw) {
  // compress2 takes the buffer's capacity in size and replaces it with the length used. Starting
  // from compressBound leaves room even for rows that do not shrink.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  // Cuts off the unused tail, which would otherwise end up inside IDAT.
  packed.resize(size);
  return packed;
}

// Each row: filter byte 0, then one byte a pixel.
std::string byteScanlines(int width, int height, std::span<const uint8_t> indexes) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      // An index above 15 wraps instead of pointing past the palette: 17 is stored as 1.
      raw += static_cast<char>(indexes[static_cast<std::size_t>(y) * width + x] & 15);
    }
  }
  return raw;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string encodePng(const VideoMemory& screen) {
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header(kPixelWidth, kPixelHeight, kBitDepth));
  appendChunk(png, "PLTE", palette());
  appendChunk(png, "IDAT", deflate(scanlines(screen)));
  appendChunk(png, "IEND", {});
  return png;
}

std::string encodeIndexedPng(int width, int height, std::span<const uint8_t> indexes) {
  // The signs are tested first, because a negative size cast to size_t would turn into a huge
  // number.
  if (width <= 0 || height <= 0 ||
      indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("a picture needs width * height indexes");
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header(width, height, 8));
  appendChunk(png, "PLTE", palette());
  appendChunk(png, "IDAT", deflate(byteScanlines(width, height, indexes)));
  appendChunk(png, "IEND", {});
  return png;
}

namespace {

// A true-colour PNG of 0xAARRGGBB or 0x00RRGGBB pixels, with or without the
// alpha channel.
std::string encodeTrueColourPng(int width, int height, std::span<const uint32_t> pixels,
                                bool alpha) {
  const size_t channels = alpha ? 4 : 3;
  std::string raw;
  raw.reserve(static_cast<size_t>(height) * (channels * static_cast<size_t>(width) + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    // Relies on the caller for at least width * height pixels; extra ones at the end are not read.
    for (const uint32_t pixel : pixels.subspan(static_cast<size_t>(y) * width, width)) {
      // PNG puts alpha after the colour, unlike the packed pixel: 0x80FF4020 is stored as FF 40 20
      // 80.
      raw += static_cast<char>(pixel >> 16);
      raw += static_cast<char>(pixel >> 8);
      raw += static_cast<char>(pixel);
      if (alpha) raw += static_cast<char>(pixel >> 24);
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR",
              header(width, height, kChannelDepth, alpha ? kTrueColourAlpha : kTrueColour));
  appendChunk(png, "IDAT", deflate(raw));
  appendChunk(png, "IEND", {});
  return png;
}

}  // namespace

std::string encodeRgbPng(int width, int height, std::span<const uint32_t> rgb) {
  return encodeTrueColourPng(width, height, rgb, false);
}

std::string encodeRgbaPng(int width, int height, std::span<const uint32_t> argb) {
  return encodeTrueColourPng(width, height, argb, true);
}

bool writePng(const VideoMemory& screen, const std::filesystem::path& path) {
  return writeFileBytes(encodePng(screen), path);
}

// The deleter closes the file on the short-write return. On the last line release() gives up
// ownership first, so the file is closed once and the result of fclose can be returned.
bool writeFileBytes(const std::string& png, const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) return false;
  // Closing is where a full disk shows, so its result counts.
  return std::fclose(file.release()) == 0;
}

}  // namespace zonedial::platform
