#include "frontends/terminal/terminal_frontend.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/terminal/pixels/picture_output.h"
#include "frontends/terminal/screen_layout.h"
#include "frontends/terminal/shown_cell.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminal_style.h"
#include "frontends/terminal/terminal_wait.h"
#include "platform/process/full_write.h"

namespace zonedial::platform {
namespace {

// What we write around curses goes to the terminal whole.
void writeTerminal(std::string_view bytes) {
  writeFully(STDOUT_FILENO, bytes);
}

attr_t attributesOf(const TerminalStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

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

void TerminalFrontend::Impl::open() {
  utf8 = chooseUtf8Locale();
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    throw std::runtime_error("standard input is not a terminal");
  dumb = dumbTerminal(options);
  picture.choose(options.pixels, options.multiplexer);
  screen = openScreen(options);
  if (screen == nullptr) throw std::runtime_error("the terminal cannot be used");
  set_term(screen);
  input.emplace(utf8);
  setProgramModes();
  depth = chooseDepth(dumb || options.noColour);
  glyphs = linuxConsole(options)                              ? GlyphSet::halfBlocks
           : picture.renderer() == PictureRenderer::quadrants ? GlyphSet::quadrants
                                                              : GlyphSet::unicode;
  initialisePairs(depth);
  setCursor(0);
  // A crash must not leave the picture over the shell either.
  const std::string reset = picture.crashRemoval() +
                            (dumb ? std::string() : std::string(kBracketedPasteOff)) +
                            resetSequence();
  signals = std::make_unique<TerminalSignals>(STDOUT_FILENO, saved, reset);
  bracketedPaste = !dumb;
  if (bracketedPaste) writeTerminal(kBracketedPasteOn);
  measure();
}

void TerminalFrontend::Impl::close() {
  if (released || screen == nullptr) return;
  released = true;
  leaveProgramMode();
  signals.reset();
  delscreen(screen);
  screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
}

void TerminalFrontend::Impl::measure() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  layout = layoutFor(LINES, COLS);
  drawnValid = false;
  picture.measure();
}

// Asked when the first mode-8 screen comes; keys typed meanwhile go back to
// curses ahead of any typed later.
void TerminalFrontend::Impl::probeOnce() {
  if (dumb || !picture.probeDue()) return;
  const PictureOutput::Probed probed = picture.probe();
  input->probed(probed.owesAttributes, probed.typed);
  picture.measure();
}

void TerminalFrontend::Impl::take(const VideoMemory& memory) {
  if (memory.mode == 8) probeOnce();
  const bool wasPicture = picture.active();
  picture.take(memory);
  // The cells under the picture are redrawn, which covers a sixel image.
  if (wasPicture && !picture.active()) drawnValid = false;
  if (picture.active()) {
    // The picture covers cleared cells; the cursor is drawn into it.
    const TerminalStyle blank = terminalStyle(ShownCell{U' ', 7, 0, false}, depth);
    wanted.fill(blank);
    cursorVisible = false;
    haveFrame = true;
    return;
  }
  for (int row = 1; row <= kRows; ++row) {
    std::array<ShownCell, kColumns> cells;
    for (int column = 1; column <= kColumns; ++column) {
      cells[column - 1] = shownCell(memory, row, column, glyphs);
    }
    colourBlanks(cells);
    for (int column = 0; column < kColumns; ++column) {
      wanted[(row - 1) * kColumns + column] = terminalStyle(cells[column], depth);
    }
  }
  cursorVisible = memory.cursorVisible;
  cursorRow = memory.cursorRow;
  cursorColumn = std::min(memory.cursorColumn, kColumns);
  haveFrame = true;
}

void TerminalFrontend::Impl::putCell(int index, const TerminalStyle& style) {
  const wchar_t glyph =
      utf8 ? static_cast<wchar_t>(style.glyph) : static_cast<wchar_t>(asciiStandIn(style.glyph));
  const std::array<wchar_t, 2> text = {glyph, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text.data(), attributesOf(style), static_cast<short>(style.pair), nullptr);
  // The bottom-right cell of the terminal reports ERR but is drawn.
  mvwadd_wch(stdscr, layout.top + index / kColumns, layout.left + index % kColumns, &cell);
}

void TerminalFrontend::Impl::setCursor(int state) {
  if (state == cursorState) return;
  curs_set(state);
  cursorState = state;
}

void TerminalFrontend::Impl::placeCursor() {
  if (cursorVisible) {
    wmove(stdscr, layout.top + cursorRow - 1, layout.left + cursorColumn - 1);
    setCursor(1);
  } else {
    setCursor(0);
  }
}

void TerminalFrontend::Impl::draw() {
  if (!drawnValid) {
    werase(stdscr);
    clearok(stdscr, TRUE);
  }
  for (int i = 0; i < kRows * kColumns; ++i) {
    if (drawnValid && wanted[i] == drawn[i]) continue;
    putCell(i, wanted[i]);
    drawn[i] = wanted[i];
  }
  const bool redrawn = !drawnValid;
  drawnValid = true;
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
  if (redrawn) picture.cellsRedrawn();
}

// The picture goes out at most once a frame while drawing goes on, and
// always when the program is about to hold the screen (`final`).
void TerminalFrontend::Impl::flushImage(bool final) {
  if (layout.fits) picture.flush(final, layout.top, layout.left);
}

// Cells and picture go out in one synchronized update when a picture is
// among them.
void TerminalFrontend::Impl::show(bool final) {
  const bool together = picture.active() && (!drawnValid || picture.due(final));
  if (together) writeTerminal(kBeginUpdate);
  draw();
  flushImage(final);
  if (together) writeTerminal(kEndUpdate);
}

// Curses believes the cells under a sixel image blank and would write
// nothing over them: only clearing the whole terminal takes the pixels off.
void TerminalFrontend::Impl::clearPixels() {
  if (!picture.pixelsLeft()) return;
  werase(stdscr);
  clearok(stdscr, TRUE);
  wrefresh(stdscr);
  picture.cellsRedrawn();
  drawnValid = false;
}

void TerminalFrontend::Impl::showTooSmall() {
  picture.remove();
  werase(stdscr);
  // Whatever was on the terminal (a picture, a font-size change) goes.
  clearok(stdscr, TRUE);
  picture.cellsRedrawn();
  const auto lines = tooSmallMessage(LINES, COLS);
  const int first = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int left = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvwaddstr(stdscr, first + static_cast<int>(i), left, lines[i].c_str());
  }
  setCursor(0);
  drawnValid = false;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalFrontend::Impl::redrawAll() {
  drawnValid = false;
  if (!layout.fits) {
    showTooSmall();
  } else if (haveFrame) {
    show(true);
  }
}

// The program waits while its screen cannot be shown; keys typed meanwhile
// are kept for later, as typed ahead. A signal, a hang-up, Ctrl-C or
// Ctrl-Backslash ends that wait, as they end any other.
void TerminalFrontend::Impl::holdWhileTooSmall() {
  if (!layout.fits && !breakWhileSmall) showTooSmall();
  while (!layout.fits && terminate == 0 && !released && !breakWhileSmall) {
    const TerminalReady ready = waitForTerminal(STDIN_FILENO, signals->fds(), -1, std::nullopt);
    if (ready.hangUp) terminate = SIGHUP;
    if (ready.input) {
      readKeys(typedAhead);
      takeBreakWhileSmall();
    }
    if (ready.signal) handleSignals();
  }
}

// The user cannot see what the program waits for, so Ctrl-C counts as
// Ctrl-Break here as Ctrl-\ does: the break goes to the program at once,
// ahead of the keys typed before it, and the program ends with "*Break*".
void TerminalFrontend::Impl::takeBreakWhileSmall() {
  const auto breaks = [](const Key& key) {
    return key.kind == Key::Kind::breakKey || key == Key::character(ascii::kCtrlC);
  };
  if (std::none_of(typedAhead.begin(), typedAhead.end(), breaks)) return;
  typedAhead.assign(1, Key::ctrlBreak());
  breakWhileSmall = true;
}

// Every way the terminal goes back to the user (the end, Ctrl-Z) undoes
// the settings of ours that curses does not know of.
void TerminalFrontend::Impl::leaveProgramMode() {
  picture.remove();
  clearPixels();
  if (bracketedPaste) writeTerminal(kBracketedPasteOff);
  endwin();
}

void TerminalFrontend::Impl::enterProgramMode() {
  reset_prog_mode();
  if (bracketedPaste) writeTerminal(kBracketedPasteOn);
}

void TerminalFrontend::Impl::suspendSelf() {
  def_prog_mode();
  leaveProgramMode();
  signals->stopNow();
  reclaim();
}

void TerminalFrontend::Impl::reclaim() {
  enterProgramMode();
  keypad(stdscr, TRUE);
  cursorState = -1;
  const TerminalSignals::Pending later = signals->take();
  if (later.terminate != 0 && terminate == 0) terminate = later.terminate;
  measure();
  redrawAll();
}

void TerminalFrontend::Impl::handleSignals() {
  const TerminalSignals::Pending pending = signals->take();
  if (pending.terminate != 0 && terminate == 0) terminate = pending.terminate;
  if (pending.stop) {
    suspendSelf();
  } else if (pending.resumed) {
    reclaim();
  } else if (pending.resized) {
    measure();
    redrawAll();
  }
}

void TerminalFrontend::Impl::readKeys(KeyQueue& keys) {
  input->read(keys, [this](KeyEvent::Kind kind) {
    if (kind == KeyEvent::Kind::suspend) {
      suspendSelf();
    } else {
      measure();
      redrawAll();
    }
  });
}

TerminalFrontend::TerminalFrontend(ToneDevice& tones, TerminalOptions options)
    : impl_(std::make_unique<Impl>(tones, std::move(options))) {
  impl_->open();
}

TerminalFrontend::~TerminalFrontend() {
  impl_->close();
}

void TerminalFrontend::present(const VideoMemory& screen, ScreenCue cue) {
  Impl& d = *impl_;
  if (d.released) return;
  d.take(screen);
  d.handleSignals();
  if (!d.layout.fits) {
    d.holdWhileTooSmall();
    return;
  }
  d.show(cue.event != ScreenEvent::refresh);
}

WaitResult TerminalFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                                  int watchFd) {
  Impl& d = *impl_;
  WaitResult result;
  if (d.released) return result;
  const size_t before = keys.size();
  // Whatever the program waits for, the screen shows the latest picture.
  d.flushImage(true);
  for (;;) {
    keys.insert(keys.end(), d.typedAhead.begin(), d.typedAhead.end());
    d.typedAhead.clear();
    d.readKeys(keys);
    if (d.terminate != 0) {
      result.terminatingSignal = d.terminate;
      return result;
    }
    if (!d.layout.fits && !d.breakWhileSmall) {
      d.holdWhileTooSmall();
      continue;
    }
    if (keys.size() > before || result.watchReady) return result;
    if (deadline && *deadline <= Clock::now()) return result;
    const TerminalReady ready = waitForTerminal(STDIN_FILENO, d.signals->fds(), watchFd, deadline);
    if (ready.hangUp) d.terminate = SIGHUP;
    if (ready.signal) d.handleSignals();
    if (ready.watched) result.watchReady = true;
  }
}

ToneDevice& TerminalFrontend::toneDevice() {
  return impl_->tones;
}

void TerminalFrontend::keepPastesWhole(bool on) {
  impl_->input->wholePastes().keep(on);
}

std::string TerminalFrontend::takePaste() {
  return impl_->input->wholePastes().take();
}

}  // namespace zonedial::platform
