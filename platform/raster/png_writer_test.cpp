/*
 * Checks the PNG encoders by round trip: a picture is encoded, decoded again with libpng and
 * compared pixel by pixel with its source. The decode helper serves every encoder, and
 * expectPicture adds the palette lookup for whole screens. The file test also reads the written
 * bytes back and compares them with a fresh encoding. Sizes are asserted before pixels, since the
 * comparison loops index the decoded bytes by the expected size.
 */
#include "platform/raster/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/testing/scratch_directory.h"

namespace zonedial::platform {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // the channels of `format`, pixel by pixel
};

// Decodes with libpng, a reader that shares no code with the writer.
Decoded decode(const std::string& png, uint32_t format = PNG_FORMAT_RGB) {
  // The simplified libpng API needs a zeroed struct with its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    ADD_FAILURE() << image.message;
    // The empty result has width 0, so the caller's size assertion stops it before it reads any
    // pixel.
    return {};
  }
  // Must come after the header is read and before the buffer is sized: PNG_IMAGE_SIZE depends on
  // the format, 3 bytes a pixel for RGB and 4 for RGBA.
  image.format = format;
  Decoded out{static_cast<int>(image.width), static_cast<int>(image.height),
              std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  // A row stride of 0 means rows without padding, which the index arithmetic in the tests depends
  // on.
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << image.message;
  }
  png_image_free(&image);
  return out;
}

// Returns void because ASSERT macros leave the function with a bare return. A failure ends this
// helper, not the test that called it.
void expectPicture(const Decoded& decoded, const VideoMemory& screen) {
  ASSERT_EQ(decoded.width, kPixelWidth);
  ASSERT_EQ(decoded.height, kPixelHeight);
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) {
      const uint32_t rgb = kPalette[screen.pixel(x, y)];
      const std::size_t at = 3 * (static_cast<std::size_t>(y) * kPixelWidth + x);
      const uint32_t got =
          (decoded.rgb[at] << 16) | (decoded.rgb[at + 1] << 8) | decoded.rgb[at + 2];
      ASSERT_EQ(got, rgb) << x << "," << y;
    }
  }
}

std::unique_ptr<VideoMemory> pattern() {
  auto screen = std::make_unique<VideoMemory>();
  // Every index in both halves of a byte, and odd/even neighbours differing.
  for (int y = 0; y < kPixelHeight; ++y) {
    // A step of 7 visits all 16 indexes in 16 columns, starting 0, 7, 14, 5. In row 0 the even
    // columns hold only even indexes; the 3 added per row gives them the odd ones in row 1, so
    // each nibble position sees every value.
    for (int x = 0; x < kPixelWidth; ++x) screen->pixel(x, y) = (x * 7 + y * 3) % 16;
  }
  return screen;
}

TEST(PngWriter, DecodesToThePaletteColoursOfEveryPixel) {
  const auto screen = pattern();
  expectPicture(decode(encodePng(*screen)), *screen);
  const auto black = std::make_unique<VideoMemory>();
  expectPicture(decode(encodePng(*black)), *black);
}

// Odd sizes catch a row length or stride taken from the wrong dimension.
TEST(PngWriter, RgbPicturesOfAnySizeKeepEveryPixel) {
  const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {2, 5}, {640, 400}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    std::vector<uint32_t> rgb;
    for (int i = 0; i < size.width * size.height; ++i) {
      // The multiplier is odd, so the low 24 bits differ for every i below 2^24 and a misplaced
      // pixel cannot match by chance. Pixel 1 is 0x3779B1.
      rgb.push_back((static_cast<uint32_t>(i) * 2654435761u) & 0xFFFFFF);
    }
    const Decoded decoded = decode(encodeRgbPng(size.width, size.height, rgb));
    ASSERT_EQ(decoded.width, size.width);
    ASSERT_EQ(decoded.height, size.height);
    for (size_t i = 0; i < rgb.size(); ++i) {
      const uint32_t got =
          (decoded.rgb[3 * i] << 16) | (decoded.rgb[3 * i + 1] << 8) | decoded.rgb[3 * i + 2];
      ASSERT_EQ(got, rgb[i]) << "pixel " << i;
    }
  }
}

// Alpha is the fourth channel, kept apart from the colour: a transparent
// pixel keeps its colour, and odd sizes catch a stride of three channels.
TEST(PngWriter, RgbaPicturesKeepColourAndAlpha) {
  const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {5, 3}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    std::vector<uint32_t> argb;
    for (int i = 0; i < size.width * size.height; ++i) {
      argb.push_back(static_cast<uint32_t>(i) * 2654435761u);
    }
    // The product for i = 0 is 0, which has no colour to lose. This value pairs alpha 0 with a
    // visible colour, and it is the whole picture in the 1x1 case.
    argb[0] = 0x00FF8040;
    const Decoded decoded = decode(encodeRgbaPng(size.width, size.height, argb), PNG_FORMAT_RGBA);
    ASSERT_EQ(decoded.width, size.width);
    ASSERT_EQ(decoded.height, size.height);
    for (size_t i = 0; i < argb.size(); ++i) {
      const uint8_t* pixel = &decoded.rgb[4 * i];
      // libpng returns the bytes as R, G, B, A, so pixel 0 arrives as FF 80 40 00 and alpha moves
      // back to the top byte.
      const uint32_t got = (uint32_t{pixel[3]} << 24) | (uint32_t{pixel[0]} << 16) |
                           (uint32_t{pixel[1]} << 8) | pixel[2];
      ASSERT_EQ(got, argb[i]) << "pixel " << i;
    }
  }
}

TEST(PngWriter, WritesTheFileAndReportsAFailure) {
  const testing::ScratchDirectory scratch("zd_png");
  const std::filesystem::path& dir = scratch.path();
  const std::filesystem::path path = dir / "1.png";
  const auto screen = pattern();
  ASSERT_TRUE(writePng(*screen, path));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The stream-buffer
  // iterators copy every byte, including those that formatted input would skip as whitespace.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, encodePng(*screen));
  expectPicture(decode(bytes), *screen);
  // Opening for writing creates a file but not its parent directory, so this path fails at fopen.
  EXPECT_FALSE(writePng(*screen, dir / "missing" / "2.png"));
}

// Pictures of any size, odd ones and a single pixel among them, keep every
// pixel's colour; a size that does not fit the pixels is refused.
TEST(IndexedPng, AnySizeRoundTrips) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {48, 48}}) {
    std::vector<uint8_t> indexes(static_cast<std::size_t>(width) * height);
    // A step of 5 also reaches all 16 indexes: 0, 5, 10, 15, 4 and so on. The 15 pixels of the 3x5
    // picture are all different.
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<uint8_t>(i * 5 % 16);
    const Decoded decoded = decode(encodeIndexedPng(width, height, indexes));
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      const uint32_t got =
          (decoded.rgb[3 * i] << 16) | (decoded.rgb[3 * i + 1] << 8) | decoded.rgb[3 * i + 2];
      ASSERT_EQ(got, kPalette[indexes[i]]) << width << "x" << height << " pixel " << i;
    }
  }
  const std::vector<uint8_t> four(4);
  // Three pixels are expected and four given, so a surplus is refused as well.
  EXPECT_THROW(encodeIndexedPng(3, 1, four), std::invalid_argument);
  // Here the count does match, 0 * 0 being 0, so only the check for positive sizes can refuse it.
  EXPECT_THROW(encodeIndexedPng(0, 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace zonedial::platform
