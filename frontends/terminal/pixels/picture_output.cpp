/*
 * Turns the mode-8 picture into terminal bytes and tracks what the terminal currently holds.
 * choose() and probe() settle the renderer, measure() turns the cell size into geometry_, and
 * take() then stores each new picture in latest_ and sets pending_ when it must go out. flush()
 * writes it once due() agrees, after which sent_ is the reference for the next comparison. Since
 * only measure() sets geometry_, no picture is active before its first call.
 */
#include "frontends/terminal/pixels/picture_output.h"

#include <sys/ioctl.h>

#include "frontends/terminal/pixels/kitty_encoder.h"
#include "frontends/terminal/pixels/sixel_encoder.h"
#include "platform/process/full_write.h"

namespace zonedial::platform {
namespace {

// The literal is split because a hex escape takes every hex digit that follows: "\x1b7" would be
// read as one number, not ESC and then 7.
constexpr const char* kSaveCursor =
    "\x1b"
    "7";
constexpr const char* kRestoreCursor =
    "\x1b"
    "8";
// Our one kitty image; replacing it by this id keeps it in place.
constexpr uint32_t kKittyImageId = 0x5A44;

}  // namespace

// With no replies yet, `auto` falls back to the braille cells here; probe() chooses again from the
// real answers.
void PictureOutput::choose(PixelsSetting setting, Multiplexer multiplexer) {
  setting_ = setting;
  multiplexer_ = multiplexer;
  renderer_ = chooseRenderer(setting, {});
}

bool PictureOutput::needsAnswers() const {
  return asksForGraphics(setting_) || (drawsPixels(renderer_) && !kernelCellSize(output_).known());
}

PictureOutput::Probed PictureOutput::probe() {
  probed_ = true;
  ProbeQuestions questions;
  questions.graphics = asksForGraphics(setting_) && multiplexer_ == Multiplexer::none;
  questions.cellSize = !kernelCellSize(output_).known();
  const auto start = std::chrono::steady_clock::now();
  ProbeResult result = probeTerminal(input_, output_, questions);
  Probed probed;
  probed.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  const TerminalReplies& replies = result.replies;
  probed.typed = std::move(result.typed);
  probed.owesAttributes = !replies.attributes;
  renderer_ = chooseRenderer(setting_, replies);
  // With zero rows and columns only a direct cell size reply can count. A text-area reply needs
  // the row and column counts as well, so these are fetched next: 800x500 pixels over 25 rows and
  // 80 columns gives 10x20.
  probedCell_ = cellSizeOf(0, 0, 0, 0, replies);
  if (!probedCell_.known() && replies.areaWidth > 0) {
    winsize size{};
    if (ioctl(output_, TIOCGWINSZ, &size) == 0) {
      probedCell_ = cellSizeOf(size.ws_row, size.ws_col, 0, 0, replies);
    }
  }
  return probed;
}

CellSize PictureOutput::cellSize() const {
  const CellSize cell = kernelCellSize(output_);
  return cell.known() ? cell : probedCell_;
}

// A renderer that draws cells, or cells too small for the picture, leaves geometry_ empty, and the
// next take() then makes the output inactive.
void PictureOutput::measure() {
  const CellSize cell = cellSize();
  geometry_ = drawsPixels(renderer_) ? geometryFor(cell.width, cell.height) : std::nullopt;
  // The full redraw that follows clears the screen: the picture goes out again.
  pending_ = true;
}

void PictureOutput::take(const VideoMemory& screen) {
  const bool picture = screen.mode == 8 && geometry_.has_value();
  // Must run while active_ still holds the previous state, since it marks the change from image to
  // cells.
  if (active_ && !picture) remove();
  if (picture && !active_) pending_ = true;
  active_ = picture;
  if (!active_) return;
  latest_ = pictureOf(screen);
  if (latest_ != sent_) pending_ = true;
}

bool PictureOutput::due(bool final) const {
  if (!active_ || !pending_) return false;
  return final || std::chrono::steady_clock::now() - lastSent_ >= kFrameInterval;
}

void PictureOutput::flush(bool final, int top, int left) {
  if (due(final)) send(top, left);
}

void PictureOutput::send(int top, int left) {
  const PictureGeometry& g = *geometry_;
  // Terminal positions count from 1, the layout and geometry from 0: top 2 with g.row() 0
  // addresses row 3.
  std::string out = std::string(kBeginUpdate) + kSaveCursor + "\x1b[" +
                    std::to_string(top + g.row() + 1) + ';' +
                    std::to_string(left + g.column() + 1) + 'H';
  if (renderer_ == PictureRenderer::kitty) {
    out += encodeKitty(latest_, g, kKittyImageId);
  } else {
    // The cursor stays beside the image, so an image reaching the last row scrolls nothing.
    out += "\x1b[?8452h" + encodeSixel(latest_, g) + "\x1b[?8452l";
    pixelsLeft_ = true;
  }
  out += kRestoreCursor;
  out += kEndUpdate;
  writeFully(output_, out);
  sent_ = latest_;
  shown_ = true;
  pending_ = false;
  lastSent_ = std::chrono::steady_clock::now();
}

// sent_ keeps the removed picture, so an unchanged screen would compare equal in take(); setting
// pending_ is what makes it go out again.
void PictureOutput::remove() {
  if (renderer_ == PictureRenderer::kitty && shown_) {
    writeFully(output_, deleteKittyImage(kKittyImageId));
  }
  shown_ = false;
  pending_ = true;
}

std::string PictureOutput::crashRemoval() const {
  return renderer_ == PictureRenderer::kitty ? deleteKittyImage(kKittyImageId) : std::string();
}

}  // namespace zonedial::platform
