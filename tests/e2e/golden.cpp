/*
 * Turns the snapshots of a headless run into text and checks that text, or a file the run wrote,
 * against stored references. A comparison reports through its return value: the empty text means
 * agreement, anything else is a message for the test's failure output. In update mode the
 * reference is overwritten and agreement returned, so such a run compares nothing.
 */
#include "tests/e2e/golden.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace zonedial::e2e {

namespace fs = std::filesystem;

namespace {

bool updating() {
  const char* value = std::getenv("ZONEDIAL_UPDATE_GOLDEN");
  // Just the exact value 1 switches updating on; unset, empty or "true" leaves the comparison in
  // force.
  return value != nullptr && std::string_view(value) == "1";
}

fs::path goldenPath(const std::string& name) {
  return fs::path(ZONEDIAL_GOLDEN_DIR) / name;
}

// A file that cannot be opened reads as empty text, so the callers test for existence first.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void spill(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where two texts first differ, as line number and the two lines.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, el));
    const bool moreA = static_cast<bool>(std::getline(a, al));
    if (!moreE && !moreA) return {};
    if (!moreE || !moreA || el != al) {
      return "line " + std::to_string(line) + ":\n  golden: " + (moreE ? el : "(end)") +
             "\n  actual: " + (moreA ? al : "(end)");
    }
  }
}

// The picture's pixels as RGBA, or nothing when the file is no PNG.
std::optional<std::vector<png_byte>> pixelsOf(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it: at four
  // bytes a pixel, 640 by 350 takes 896000.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  png_image_free(&image);
  if (!read) return std::nullopt;
  // The size goes in front, two bytes each, high byte first (640 becomes 2 and 128), so a 2 by 8
  // picture cannot equal a 4 by 4 one with the same pixel bytes.
  pixels.insert(pixels.begin(),
                {static_cast<png_byte>(image.width >> 8), static_cast<png_byte>(image.width),
                 static_cast<png_byte>(image.height >> 8), static_cast<png_byte>(image.height)});
  return pixels;
}

}  // namespace

std::string formatSnapshot(const Snapshot& s) {
  std::string text = "=== " + std::to_string(s.number) + " " + s.event +
                     " mode=" + std::to_string(s.mode) + " cursor=" + std::to_string(s.cursorRow) +
                     "," + std::to_string(s.cursorColumn) + "\n";
  for (const auto& row : s.rows) text += row + "\n";
  if (!s.attrs[0].empty()) {
    for (const auto& row : s.attrs) text += row + "\n";
  }
  return text;
}

std::string compareWithGolden(const std::string& name, const std::vector<Snapshot>& snapshots) {
  std::string actual;
  for (const auto& s : snapshots) actual += formatSnapshot(s);
  const fs::path path = goldenPath(name + ".txt");
  if (updating()) {
    spill(path, actual);
    return {};
  }
  if (!fs::exists(path)) return "no golden file " + path.string();
  const std::string difference = firstDifference(slurp(path), actual);
  return difference.empty() ? difference : name + ": " + difference;
}

std::string compareFileWithGolden(const std::string& name, const fs::path& file) {
  if (!fs::exists(file)) return "not written: " + file.string();
  const fs::path path = goldenPath(name);
  if (updating()) {
    fs::copy_file(file, path, fs::copy_options::overwrite_existing);
    return {};
  }
  if (!fs::exists(path)) return "no golden file " + path.string();
  // Pictures are compared by their pixels, so a change of compression is no difference.
  bool same = false;
  if (path.extension() == ".png") {
    const auto written = pixelsOf(file);
    // Two unreadable pictures would be equal as empty optionals, so the written one must hold
    // pixels first.
    same = written && pixelsOf(path) == written;
  } else {
    same = slurp(path) == slurp(file);
  }
  return same ? std::string{} : name + " differs from " + file.string();
}

}  // namespace zonedial::e2e
