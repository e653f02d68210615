/*
 * Checks screenshot names for a fixed moment, then saves real files in a temporary directory and
 * compares them byte for byte with a fresh encoding. The saving test moves the process's working
 * directory, since names are relative, and moves it back at the end.
 */
#include "frontends/window/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontends/common/frame_render.h"
#include "platform/raster/png_writer.h"

namespace zonedial::platform {
namespace {

// Single-digit fields show that the name pads them with zeros: month 0 is January and comes out as
// 01, hour 7 as 07.
std::tm moment() {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  return when;
}

TEST(Screenshot, NamedByTheMomentWithANumberForRepeats) {
  EXPECT_EQ(screenshotName(moment()), "zonedial-20260105-070809.png");
  EXPECT_EQ(screenshotName(moment(), 2), "zonedial-20260105-070809-2.png");
}

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two in the same second keep both pictures; a directory that cannot be
// written to is reported, not taken for success.
TEST(Screenshot, SavesInTheWorkingDirectoryWithoutWritingOverOne) {
  char dir[] = "/tmp/zd_shot_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // Two different colours, so a second save that replaced the first would fail the byte
  // comparison.
  std::vector<uint32_t> first(kFramePixels, 0x123456);
  std::vector<uint32_t> second(kFramePixels, 0xABCDEF);
  const SavedScreenshot a = saveScreenshot(first, moment());
  // The same moment again: the plain name gives EEXIST, and the next try, number 1, succeeds.
  const SavedScreenshot b = saveScreenshot(second, moment());
  EXPECT_EQ(a.error, 0);
  EXPECT_EQ(a.name, "zonedial-20260105-070809.png");
  EXPECT_EQ(b.error, 0);
  EXPECT_EQ(b.name, "zonedial-20260105-070809-1.png");
  EXPECT_EQ(bytesOf(a.name), encodeRgbPng(kFrameWidth, kFrameHeight, first));
  EXPECT_EQ(bytesOf(b.name), encodeRgbPng(kFrameWidth, kFrameHeight, second));
  // A working directory that is gone refuses new files, even to root.
  std::filesystem::create_directory("gone");
  // The process must be inside the directory before it is removed, so that the relative name has
  // nowhere to be created.
  std::filesystem::current_path("gone");
  std::filesystem::remove(std::filesystem::path(dir) / "gone");
  const SavedScreenshot refused = saveScreenshot(first, moment());
  EXPECT_NE(refused.error, 0);
  // Steps out of the removed directory first, so later tests start from a working directory that
  // exists.
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zonedial::platform
