// Reads the window's pixels back from the X server and compares them with
// the screen the window says it shows (ZONEDIAL_WINDOW_FRAME_LOG), rendered by
// the frame code and scaled here by whole numbers, or, below 640x400, by
// the shared scaler. Also checks a screenshot file and prints the screen's
// text.
//
//   window_check match FRAME_LOG_DIR WINDOW [--phase on|off] [--cue CUE] [--mode 0|8]
//                      [--view X,Y,W,H] [--save FILE.png] [--timeout SECONDS]
//   window_check png FRAME_LOG_DIR FILE.png
//   window_check text FRAME_LOG_DIR
//
// `match` waits until the window, read between two identical finished frame
// records that fit the filters, equals the expected picture; it fails with
// the last difference seen when that does not happen in time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/frame_fit.h"
#include "frontends/common/frame_render.h"
#include "frontends/common/screen_text.h"
#include "frontends/window/window_frame_log.h"
#include "platform/raster/png_writer.h"

namespace {

using namespace zonedial::platform;
using Pixels = std::vector<uint32_t>;

// Compares pixels taken from a live X window or a PNG file with pixels rendered afresh from the
// frame record the window logs. Command-line arguments select one of three commands in main, and
// each starts from readFrameLog, which yields a record only when it decodes and is not marked
// busy. For a window, grab supplies the actual picture, while frameOf and expected build the
// wanted one from the same record; difference then decides. Both sides are brought to row-major
// 0x00RRGGBB words, so plain equality is enough. The exit status is 0 for success, 1 for a failed
// check and 2 for bad usage or no display.
struct Picture {
  int width = 0;
  int height = 0;
  Pixels pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A file that cannot be opened gives an empty string, not an error, so callers learn of it when
// decoding the bytes.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame log's finished record and its bytes, or nothing while it draws.
struct LoggedFrame {
  // Kept beside the decoded record so that match can tell whether two readings are the same by
  // comparing raw bytes.
  std::string bytes;
  std::unique_ptr<FrameRecord> record;
};

// Nothing is returned both for bytes that do not decode and for a record still marked busy; match
// treats either as a reason to try again, while checkPng and printText read once and fail.
std::optional<LoggedFrame> readFrameLog(const std::string& dir) {
  LoggedFrame logged{fileBytes(dir + "/shown"), nullptr};
  logged.record = decodeFrameRecord(logged.bytes);
  if (!logged.record || logged.record->busy) return std::nullopt;
  return logged;
}

// Lets DisplayHandle close the connection on each way out of match. unique_ptr does not call its
// deleter for null, so a failed XOpenDisplay is not closed.
struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, CloseDisplay>;

// Copies the whole window at its current size, which is asked for on each call, so a resize
// between two tries is picked up. Gives nothing when the attributes or the image cannot be had.
std::optional<Picture> grab(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return std::nullopt;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  Picture picture{attributes.width, attributes.height, {}};
  picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Moves a colour channel down to bits 0-7, whatever its place in the server's pixel. The
      // shift is the number of zero bits below the mask: 0xFF0000 gives 16, so pixel 0x123456
      // yields 0x12. The mask is a by-value copy, so the image's own masks stay as they are.
      const auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
        return static_cast<uint32_t>((pixel >> shift) & 0xFF);
      };
      picture.pixels.push_back((channel(image->red_mask) << 16) |
                               (channel(image->green_mask) << 8) | channel(image->blue_mask));
    }
  }
  // The image is Xlib's allocation and must be freed here, after the last XGetPixel.
  XDestroyImage(image);
  return picture;
}

// The phase is a parameter because match wants the one recorded, while checkPng tries both.
Pixels frameOf(const FrameRecord& record, BlinkPhase phase) {
  Pixels frame(kFramePixels);
  renderScreen(record.screen, phase, frame);
  return frame;
}

// The window as it should look: whole-number scales done here, pixel by
// pixel; a smaller window by the scaler the window uses.
Picture expected(const Pixels& frame, int width, int height) {
  // Starting from zero makes the margins black, so stray colour around the frame in the window
  // counts as a difference.
  Picture picture{width, height, Pixels(static_cast<size_t>(width) * height, 0)};
  // The smaller ratio keeps the whole frame inside. A 1300x850 window gives min(2, 2) = 2, with
  // left = (1300 - 1280) / 2 = 10 and top = (850 - 800) / 2 = 25; 1300x300 gives min(2, 0) = 0 and
  // goes to the scaler.
  const int scale = std::min(width / kFrameWidth, height / kFrameHeight);
  if (scale < 1) {
    FrameScaler(width, height).drawAll(frame, picture.pixels.data(), width);
    return picture;
  }
  const int left = (width - kFrameWidth * scale) / 2;
  const int top = (height - kFrameHeight * scale) / 2;
  for (int y = 0; y < kFrameHeight * scale; ++y) {
    for (int x = 0; x < kFrameWidth * scale; ++x) {
      // Integer division repeats each frame pixel in a scale by scale block: at scale 2, x = 4 and
      // x = 5 both read frame column 2.
      picture.pixels[static_cast<size_t>(top + y) * width + left + x] =
          frame[(y / scale) * kFrameWidth + x / scale];
    }
  }
  return picture;
}

// The first difference, or "" when the pictures are equal.
std::string difference(const Picture& got, const Picture& want) {
  // Sizes must agree before the loops below, which index both pictures with the bounds of the
  // first.
  if (got.width != want.width || got.height != want.height) {
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", not " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  }
  long differing = 0;
  std::string first;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      // Counting goes on after the first mismatch, so the message gives its position and also how
      // widespread the damage is.
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d,%d is %06X, not %06X", x, y, got.at(x, y),
                      want.at(x, y));
        first = text;
      }
    }
  }
  if (differing == 0) return "";
  return first + " (" + std::to_string(differing) + " pixels differ)";
}

// Averaging keeps the mean colour of what it shrinks: a check that does not
// trust the scaler, so a black or a clipped picture cannot pass with it.
std::string meanDifference(const Picture& got, const Pixels& frame) {
  // Only the area the frame occupies is averaged; black margins would pull the mean down.
  const PixelRect view = fitFrame(got.width, got.height);
  const auto mean = [](auto pixelAt, int width, int height, int shift) {
    double sum = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) sum += (pixelAt(x, y) >> shift) & 0xFF;
    }
    return sum / (static_cast<double>(width) * height);
  };
  constexpr double kLevels = 0.5;
  // Red, green and blue are checked apart, so an excess in one cannot hide a lack in another. The
  // tolerance is half a level of 255: a drawn mean of 100.0 accepts 99.5 to 100.5.
  for (const int shift : {16, 8, 0}) {
    const double shown = mean([&](int x, int y) { return got.at(view.x + x, view.y + y); },
                              view.width, view.height, shift);
    const double drawn = mean([&](int x, int y) { return frame[y * kFrameWidth + x]; }, kFrameWidth,
                              kFrameHeight, shift);
    if (shown < drawn - kLevels || shown > drawn + kLevels) {
      return "the scaled picture's mean colour is off: " + std::to_string(shown) + " for " +
             std::to_string(drawn);
    }
  }
  return "";
}

bool savePng(const Picture& picture, const std::string& path) {
  return writeFileBytes(encodeRgbPng(picture.width, picture.height, picture.pixels), path);
}

// An unset optional or an empty string means that the matching filter, check or saving is skipped.
struct MatchOptions {
  std::string dir;
  Window window = 0;
  std::optional<bool> phaseOn;
  std::string cue;
  std::optional<int> mode;
  std::optional<PixelRect> view;
  std::string save;
  double timeout = 20;
};

bool fits(const FrameRecord& record, const MatchOptions& options) {
  if (options.phaseOn && record.phase.on != *options.phaseOn) return false;
  if (!options.cue.empty() && record.cue != options.cue) return false;
  if (options.mode && record.screen.mode != *options.mode) return false;
  return true;
}

int match(const MatchOptions& options) {
  const DisplayHandle display(XOpenDisplay(nullptr));
  if (!display) {
    std::fputs("window_check: cannot open the display\n", stderr);
    return 2;
  }
  // Whole milliseconds, so a timeout of 0.25 becomes 250. The deadline is tested between tries, so
  // a try already begun is finished.
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(options.timeout * 1000));
  std::string last = "no frame record fitted";
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The order matters: record, window, record again. If the two readings differ in any byte, the
    // pixels may belong to either frame, so the try is dropped without touching the last message.
    const auto before = readFrameLog(options.dir);
    if (!before || !fits(*before->record, options)) continue;
    const auto picture = grab(display.get(), options.window);
    const auto after = readFrameLog(options.dir);
    if (!picture || !after || after->bytes != before->bytes) continue;
    const FrameRecord& record = *before->record;
    // Uses the phase in the record, not the one asked for; with no phase filter, either blink
    // phase can match.
    const Pixels frame = frameOf(record, record.phase);
    last = difference(*picture, expected(frame, picture->width, picture->height));
    // Runs only after an exact match and only where the frame is shrunk, since there the expected
    // picture came from the same scaler as the window's.
    if (last.empty() && fitFrame(picture->width, picture->height).width < kFrameWidth) {
      last = meanDifference(*picture, frame);
    }
    if (last.empty() && options.view) {
      // The position is computed from the window's size and compared with the one the caller
      // expects, all four numbers being equal.
      const PixelRect view = fitFrame(picture->width, picture->height);
      if (!(view == *options.view)) last = "the picture is not where it should be";
    }
    // Saved before the verdict is acted on and overwritten at each compared try, so after a
    // timeout the file holds the last picture compared.
    if (!options.save.empty()) savePng(*picture, options.save);
    if (last.empty()) {
      std::printf("match: %dx%d, mode %d, phase %s, cue %s\n", picture->width, picture->height,
                  record.screen.mode, record.phase.on ? "on" : "off", record.cue.c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "window_check: the window never matched: %s\n", last.c_str());
  return 1;
}

std::optional<Picture> readPng(const std::string& path) {
  const std::string bytes = fileBytes(path);
  png_image image{};
  // libpng's simplified reader requires the version to be set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    return std::nullopt;
  // Asks for three bytes a pixel whatever the file stores. It must come before PNG_IMAGE_SIZE,
  // which works out the buffer size from the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  png_image_free(&image);
  if (!read) return std::nullopt;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Packs bytes 12 34 56 (hex) into 0x123456, the layout difference expects.
    picture.pixels.push_back((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  }
  return picture;
}

// A screenshot is the frame of the screen shown, in one of its phases.
int checkPng(const std::string& dir, const std::string& path) {
  const auto picture = readPng(path);
  if (!picture) {
    std::fprintf(stderr, "window_check: %s is not a PNG file\n", path.c_str());
    return 1;
  }
  const auto logged = readFrameLog(dir);
  if (!logged) {
    std::fputs("window_check: no frame record\n", stderr);
    return 1;
  }
  std::string last;
  // The file does not say which blink phase it caught, so either may match. When neither does, the
  // message describes the comparison with the off phase, the last one tried.
  for (const bool on : {true, false}) {
    const Pixels frame = frameOf(*logged->record, BlinkPhase{on});
    last = difference(*picture, Picture{kFrameWidth, kFrameHeight, frame});
    if (last.empty()) {
      std::printf("screenshot: the frame in phase %s\n", on ? "on" : "off");
      return 0;
    }
  }
  std::fprintf(stderr, "window_check: the screenshot differs: %s\n", last.c_str());
  return 1;
}

int printText(const std::string& dir) {
  const auto logged = readFrameLog(dir);
  if (!logged) {
    std::fputs("window_check: no frame record\n", stderr);
    return 1;
  }
  std::fputs(screenText(logged->record->screen).c_str(), stdout);
  return 0;
}

std::optional<PixelRect> parseRect(const char* text) {
  PixelRect rect;
  // Requires all four numbers: "10,25,1280,800" is accepted, "10,25" is not.
  if (std::sscanf(text, "%d,%d,%d,%d", &rect.x, &rect.y, &rect.width, &rect.height) != 4) {
    return std::nullopt;
  }
  return rect;
}

int usage() {
  std::fputs(
      "usage: window_check match FRAME_LOG_DIR WINDOW [--phase on|off] [--cue CUE] [--mode 0|8]\n"
      "                          [--view X,Y,W,H] [--save FILE.png] [--timeout SECONDS]\n"
      "       window_check png FRAME_LOG_DIR FILE.png\n"
      "       window_check text FRAME_LOG_DIR\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command == "text" && argc == 3) return printText(argv[2]);
  if (command == "png" && argc == 4) return checkPng(argv[2], argv[3]);
  if (command != "match" || argc < 4) return usage();
  MatchOptions options;
  options.dir = argv[2];
  // Base 0 accepts both decimal and 0x-prefixed window ids, so 0x1a and 26 name the same window.
  options.window = static_cast<Window>(std::strtoul(argv[3], nullptr, 0));
  // Options come in name and value pairs; a name left without a value ends in the usage message.
  for (int i = 4; i + 1 < argc + 1; i += 2) {
    if (i + 1 >= argc) return usage();
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--phase") {
      options.phaseOn = std::strcmp(value, "on") == 0;
    } else if (name == "--cue") {
      options.cue = value;
    } else if (name == "--mode") {
      options.mode = std::atoi(value);
    } else if (name == "--view") {
      options.view = parseRect(value);
      if (!options.view) return usage();
    } else if (name == "--save") {
      options.save = value;
    } else if (name == "--timeout") {
      options.timeout = std::atof(value);
    } else {
      return usage();
    }
  }
  return match(options);
}
