// The terminal front-end: the 80x25 screen in the user's terminal through
// ncursesw, keys from its keyboard, and the tone device it is given. It owns
// the terminal from construction to destruction and gives it back exactly
// as it found it, on every end, signal and crash.
//
// A terminating signal (see termination_signals.h) does not end the process:
// it makes wait() return WaitResult::terminatingSignal, so the console ends
// the program in order and files are closed first.
//
// The parts: terminal_screen.h sets up curses (locale, description, colours,
// reset bytes), pixels/picture_output.h draws mode 8 as an image,
// terminal_wait.h is the one poll of both waits, and every byte written
// around curses goes through writeFully.
//
// Keys: see terminal_keys.h (Ctrl-\ is Ctrl-Break; Ctrl-Z suspends).
// Colours: with 256, the nearest cube or grey entries of the 16 palette
// colours; with direct colour (directColour or the RGB flag), the exact values;
// with 16 or 8 the terminal's own (with 8, bright ones are bold). The
// terminal's palette is never changed.
//
// Mode 8: when the first mode-8 screen is due (never for text screens), the
// terminal is asked (within 100 ms) for kitty graphics and sixel, unless
// TerminalOptions::pixels says how to draw (pixels/pixel_renderer.h); inside
// tmux or screen DA1 alone is asked. With a pixel protocol the picture is
// one image over cleared cells, written with those cells in one
// synchronized update, sent at most once a frame while it changes, always
// before a wait, never while unchanged; a kitty image is deleted on leaving
// mode 8, on every end and in the crash handler. A screen that is no
// picture after a sixel one (text, the too-small message, the end) clears
// the whole terminal, so no pixel stays. Keys typed while the terminal is
// asked are kept in order; its replies are never keys.
// noColour or a dumb terminal give a monochrome screen (bold for bright,
// reverse for a coloured ground, blink). The locale is the user's, else
// C.UTF-8; failing both, glyphs become ASCII stand-ins (see asciiStandIn in
// shown_cell.h). A terminal smaller than 80x25 shows what
// it needs instead of the screen, and the program waits until it grows.
#pragma once

#include <memory>
#include <string>

#include "frontends/terminal/pixels/pixel_renderer.h"
#include "frontends/terminal/pixels/terminal_probe.h"
#include "platform/frontend.h"

namespace zonedial::platform {

// What the terminal front-end needs of the process's environment, handed in
// by whoever builds it (it reads no variable of its own).
struct TerminalOptions {
  // The terminal's type; empty or "dumb" is a terminal that cannot address
  // the cursor (drawn as a monochrome vt100), "linux*" the Linux console.
  std::string term;
  // The terminal takes 24-bit colour (as COLORTERM says): its direct-colour
  // description is tried first.
  bool directColour = false;
  bool noColour = false;                            // a monochrome screen whatever the terminal can
  PixelsSetting pixels = PixelsSetting::automatic;  // how mode 8 is drawn
  Multiplexer multiplexer = Multiplexer::none;      // tmux or screen around us
};

class TerminalFrontend final : public Frontend {
 public:
  // Takes the terminal on standard input and output; throws
  // std::runtime_error when it cannot be used. `tones` must outlive this.
  TerminalFrontend(ToneDevice& tones, TerminalOptions options);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  void present(const VideoMemory& screen, ScreenCue cue) override;
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;
  bool realTime() const override { return true; }
  bool interactive() const override { return true; }
  ToneDevice& toneDevice() override;
  void keepPastesWhole(bool on) override;
  std::string takePaste() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial::platform
