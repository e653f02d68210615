// The mode-8 picture as a real image in the terminal: which protocol draws
// it (the setting, or for `auto` the terminal's answers when the first
// picture is due), where it goes for the terminal's cell size, the image the
// terminal holds, when the next one is due, and taking it off again. Images
// are written straight to the terminal's output around curses, the cursor
// saved and restored, so curses finds the terminal as it left it.
//
// The picture goes out at most once a frame (kFrameInterval) while drawing
// goes on, always when the program is about to hold the screen, and not at
// all while it does not change. A sixel image is only pixels on the screen:
// the cells redrawn over it remove it; a kitty image is deleted. Each image
// is written inside a synchronized update (DEC mode 2026), sent whether or
// not the terminal has it, since terminals ignore private modes they lack.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/pixels/picture.h"
#include "frontends/terminal/pixels/pixel_renderer.h"
#include "frontends/terminal/pixels/terminal_probe.h"

namespace zonedial::platform {

// Around what the terminal must show at once, not half-drawn (DEC mode 2026).
inline constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
inline constexpr std::string_view kEndUpdate = "\x1b[?2026l";

// While drawing goes on, at most one picture this often (about 30 a second).
inline constexpr std::chrono::milliseconds kFrameInterval{33};

class PictureOutput {
 public:
  // The terminal is read on `input` and written on `output`; both belong to
  // the caller.
  PictureOutput(int input, int output) : input_(input), output_(output) {}

  // How mode 8 is drawn where the setting decides it; for `auto`, and for a
  // pixel protocol whose cell size the kernel does not know, the terminal is
  // asked later (probe()). Inside a multiplexer the kitty query is left out
  // (terminal_probe.h).
  void choose(PixelsSetting setting, Multiplexer multiplexer);

  // True while the terminal has still to be asked for what mode 8 needs;
  // asked only when the first picture is due, so a text screen never waits
  // for the answers nor shows the queries.
  bool probeDue() const { return !probed_ && needsAnswers(); }

  // What the probe leaves for the caller.
  struct Probed {
    std::string typed;            // keys typed meanwhile, in order, undecoded
    bool owesAttributes = false;  // the DA1 reply may still come late
    std::chrono::milliseconds took{0};
  };
  // Asks the terminal now (terminal_probe.h) and settles the renderer; a
  // terminal under curses is asked as well as one before it. Call it once,
  // while probeDue(), and measure() after it. Not called (a dumb terminal),
  // the picture is drawn in cells.
  Probed probe();

  PictureRenderer renderer() const { return renderer_; }

  // After every change of the terminal's size (a new font size may come
  // with it): where the picture goes, and that it goes out again.
  void measure();

  // The cell size the picture is placed for: the kernel's, else the replies'.
  CellSize cellSize() const;

  // True while the screen is shown as an image (mode 8 and a cell size that
  // holds the picture).
  bool active() const { return active_; }

  // Takes the screen to show. Leaving mode 8 takes the image off; the cells
  // under it must then be redrawn.
  void take(const VideoMemory& screen);

  // The cells were all redrawn (the screen cleared): the image goes out again.
  void cellsRedrawn() {
    pending_ = true;
    pixelsLeft_ = false;
  }

  // True when flush(final, ...) would send a picture now.
  bool due(bool final) const;

  // Sends the latest picture when it is due, with the screen's first cell at
  // 0-based terminal row `top`, column `left`. `final`: the program is about
  // to hold the screen, so it goes now.
  void flush(bool final, int top, int left);

  // Takes the image off the terminal (before the cells take the screen
  // back, and on every way out); it goes out again when next flushed.
  void remove();

  // The bytes that take the image off, for the crash handler; empty for sixel.
  std::string crashRemoval() const;

  // True when pixels of a sixel image may still be on the screen: the cells
  // curses believes blank do not cover them, so a full clear must. Reset
  // by cellsRedrawn().
  bool pixelsLeft() const { return pixelsLeft_; }

 private:
  bool needsAnswers() const;
  void send(int top, int left);

  int input_;
  int output_;
  PixelsSetting setting_ = PixelsSetting::automatic;
  Multiplexer multiplexer_ = Multiplexer::none;
  bool probed_ = false;
  PictureRenderer renderer_ = PictureRenderer::braille;
  CellSize probedCell_;                      // from the replies, when the kernel does not know it
  std::optional<PictureGeometry> geometry_;  // when the picture can be drawn
  bool active_ = false;
  PictureIndexes latest_{};  // the picture to show
  PictureIndexes sent_{};    // the picture the terminal holds
  bool shown_ = false;       // the terminal holds an image of ours
  bool pending_ = false;     // latest_ is not yet on the screen
  bool pixelsLeft_ = false;  // sixel pixels since the last full clear
  std::chrono::steady_clock::time_point lastSent_{};
};

}  // namespace zonedial::platform
