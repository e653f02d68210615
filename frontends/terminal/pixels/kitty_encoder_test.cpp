/*
 * Checks the encoder by undoing it: the commands are parsed and decoded again, and each device
 * pixel is compared with the palette colour it came from. Further tests look at how the payload is
 * split, at the delete command and at base64 by itself.
 */
#include "frontends/terminal/pixels/kitty_encoder.h"

#include <gtest/gtest.h>

#include "frontends/terminal/pixels/testing/picture_decoders.h"

namespace zonedial::platform {
namespace {

PictureIndexes stripes() {
  PictureIndexes picture{};
  for (int y = 0; y < kPixelHeight; ++y) {
    // The colour changes every 3 pixels and moves on by 7 from row to row, so a picture shifted by
    // one row does not match.
    for (int x = 0; x < kPixelWidth; ++x)
      picture[y * kPixelWidth + x] = static_cast<uint8_t>((x / 3 + y * 7) % 16);
  }
  return picture;
}

TEST(KittyEncoder, PayloadIsThePictureInExactColours) {
  const PictureIndexes picture = stripes();
  // 8x16 and 16x32 leave no margin at scales 1 and 2; 9x18 gives X=4 and Y=7, so the offsets are
  // tested with values other than zero.
  for (const auto& cell : {std::pair{8, 16}, {9, 18}, {16, 32}}) {
    const PictureGeometry g = *geometryFor(cell.first, cell.second);
    const auto commands = testing::kittyCommands(encodeKitty(picture, g, 7));
    std::map<std::string, std::string> keys;
    const testing::DecodedImage image = testing::decodeKitty(commands, 0, &keys);
    ASSERT_EQ(image.width, g.width());
    ASSERT_EQ(image.height, g.height());
    EXPECT_EQ(keys["a"], "T");
    EXPECT_EQ(keys["q"], "2");
    EXPECT_EQ(keys["o"], "z");
    EXPECT_EQ(keys["i"], "7");
    EXPECT_EQ(keys["p"], "1");
    EXPECT_EQ(keys["C"], "1");
    EXPECT_EQ(keys["X"], std::to_string(g.insideX()));
    EXPECT_EQ(keys["Y"], std::to_string(g.insideY()));
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Mismatches are counted, so a broken picture gives one failure and not one for each
        // pixel.
        wrong += image.at(x, y) != kPalette[scaledPixel(picture, g, x, y)];
      }
    }
    EXPECT_EQ(wrong, 0) << cell.first << "x" << cell.second;
  }
}

TEST(KittyEncoder, ChunksOfAtMost4096WithMoreFlags) {
  const auto commands = testing::kittyCommands(encodeKitty(stripes(), *geometryFor(16, 32), 1));
  // Three commands or more are needed to see a first, a middle and a last one.
  ASSERT_GT(commands.size(), 2u);
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_LE(commands[i].payload.size(), 4096u);
    EXPECT_EQ(commands[i].keys.at("m"), i + 1 == commands.size() ? "0" : "1");
    if (i > 0) {
      // Later chunks carry m alone; the picture's keys belong to the first.
      EXPECT_EQ(commands[i].keys.size(), 1u);
    }
    if (i + 1 < commands.size()) {
      EXPECT_EQ(commands[i].payload.size(), 4096u);
    }
  }
}

TEST(KittyEncoder, DeleteNamesTheImageAndItsData) {
  const auto commands = testing::kittyCommands(deleteKittyImage(12));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].keys.at("a"), "d");
  EXPECT_EQ(commands[0].keys.at("d"), "I");
  EXPECT_EQ(commands[0].keys.at("i"), "12");
  EXPECT_EQ(commands[0].keys.at("q"), "2");
}

TEST(KittyEncoder, Base64) {
  struct Case {
    std::string in, out;
  };
  // The inputs leave 0, 1 and 2 bytes over. The last has bytes above 0x7F and a zero byte, which
  // needs the explicit length to stay in the string.
  const Case cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\x80", 3), "/wCA"}};
  for (const Case& c : cases) {
    EXPECT_EQ(base64(c.in), c.out);
    EXPECT_EQ(testing::unbase64(base64(c.in)), c.in);
  }
}

}  // namespace
}  // namespace zonedial::platform
