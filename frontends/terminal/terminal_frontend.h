// The terminal front-end: the 80x25 screen in the user's terminal through
// ncursesw, keys from its keyboard, and the tone device it is given. It owns
// the terminal from construction until release() or destruction and gives
// it back exactly as it found it, on every end, signal and crash.
//
// A terminating signal (see termination_signals.h) does not end the process:
// it makes wait() return WaitResult::terminatingSignal (and
// terminationRequested() report it), so the console ends the program in
// order and files are closed first.
//
// Keys: see terminal_keys.h (Ctrl-\ is Ctrl-Break; Ctrl-Z suspends).
// Colours: with 256, the nearest cube or grey entries of the 16 palette
// colours; with direct colour (COLORTERM or the RGB flag), the exact values;
// with 16 or 8 the terminal's own (with 8, bright ones are bold). The
// terminal's palette is never changed.
//
// Mode 8: before curses starts, the terminal is asked (within 100 ms) for
// kitty graphics and sixel, unless ZONEDIAL_PIXELS says how to draw
// (pixels/pixel_renderer.h). With a pixel protocol the picture is one image
// over cleared cells, sent at most once a frame while it changes, always
// before a wait, never while unchanged; a kitty image is deleted on leaving
// mode 8, on every end and in the crash handler. Keys typed while the
// terminal is asked are kept in order; its replies are never keys.
// NO_COLOR (set and not empty) or TERM=dumb give a monochrome screen (bold
// for bright, reverse for a coloured ground, blink). The locale is the
// user's, else C.UTF-8; failing both, glyphs become ASCII stand-ins (see
// asciiStandIn in shown_cell.h). A terminal smaller than 80x25 shows what
// it needs instead of the screen, and the program waits until it grows.
#pragma once

#include <memory>

#include "platform/frontend.h"

namespace zonedial::platform {

class TerminalFrontend final : public Frontend {
 public:
  // Takes the terminal on standard input and output; throws
  // std::runtime_error when it cannot be used. `tones` must outlive this.
  explicit TerminalFrontend(ToneDevice& tones);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // True when standard input and standard output are both terminals.
  static bool available();

  void present(const VideoMemory& screen, ScreenCue cue) override;
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;
  bool realTime() const override { return true; }
  bool interactive() const override { return true; }
  ToneDevice& toneDevice() override;

  // Gives the terminal to a child program that uses it directly, and takes it
  // back (redrawing everything) when the child has ended.
  void suspendForChild();
  void resumeAfterChild();

  // Gives the terminal back for good, as before an exec. Later calls of
  // present and wait do nothing. The destructor does this too.
  void release();

  // The terminating signal that arrived, 0 when none.
  int terminationRequested() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial::platform
