#pragma once
// The terminal front-end's state, shared by the files that make up its
// methods (terminal_frontend.cpp, terminal_too_small.cpp); private to them.

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "frontends/terminal/pixels/picture_output.h"
#include "frontends/terminal/screen_layout.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminal_style.h"
#include "platform/process/full_write.h"

namespace zonedial::platform {

// What we write around curses goes to the terminal whole.
inline void writeTerminal(std::string_view bytes) {
  writeFully(STDOUT_FILENO, bytes);
}

struct TerminalFrontend::Impl {
  Impl(ToneDevice& t, TerminalOptions o) : tones(t), options(std::move(o)) {}
  // Also when open() fails half-way, the terminal is given back.
  ~Impl() { close(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  ToneDevice& tones;
  TerminalOptions options;
  SCREEN* screen = nullptr;
  termios saved{};
  std::unique_ptr<TerminalSignals> signals;
  ColourDepth depth = ColourDepth::monochrome;
  bool utf8 = true;
  GlyphSet glyphs = GlyphSet::unicode;
  ScreenLayout layout;
  std::array<TerminalStyle, kRows * kColumns> wanted{};
  std::array<TerminalStyle, kRows * kColumns> drawn{};
  bool drawnValid = false;
  bool haveFrame = false;
  bool cursorVisible = false;
  int cursorRow = 1;
  int cursorColumn = 1;
  int cursorState = -1;          // what curs_set was last given
  KeyQueue typedAhead;           // keys read while the screen could not be shown
  bool breakWhileSmall = false;  // Ctrl-C or Ctrl-\ ended a wait for a larger terminal
  PictureOutput picture{STDIN_FILENO, STDOUT_FILENO};
  int terminate = 0;
  bool released = false;
  std::optional<TerminalInput> input;
  bool bracketedPaste = false;  // asked of the terminal (not of a dumb one)
  bool dumb = false;            // cannot address the cursor, nor be asked

  void open();
  void close();
  void measure();
  void take(const VideoMemory& memory);
  void draw();
  void putCell(int index, const TerminalStyle& style);
  void placeCursor();
  void showTooSmall();
  void holdWhileTooSmall();
  void takeBreakWhileSmall();
  void handleSignals();
  void suspendSelf();
  void reclaim();
  void redrawAll();
  void readKeys(KeyQueue& keys);
  void leaveProgramMode();
  void enterProgramMode();
  void setCursor(int state);
  void flushImage(bool final);
  void show(bool final);
  void probeOnce();
  void clearPixels();
};

}  // namespace zonedial::platform
