/*
 * Runs the screen through curses: open() sets the terminal up, present() turns video memory into
 * styled cells and shows them, and wait() returns on a key, a terminating signal, the watched
 * descriptor or the deadline. Cells pass from take() into `wanted`, and draw() writes those that
 * differ from `drawn`, or all of them while drawnValid is false. A mode-8 picture travels
 * separately through `picture`, over blank cells. Pending signals are collected by
 * handleSignals(), which present() and wait() call at points where redrawing or suspending can be
 * done.
 */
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

#include "frontends/terminal/shown_cell.h"
#include "frontends/terminal/terminal_frontend_impl.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_wait.h"

namespace zonedial::platform {
namespace {

// Colour is not among these attributes: putCell() hands the colour pair to setcchar separately.
attr_t attributesOf(const TerminalStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

// The terminal's settings are saved before curses changes them, since close() restores them and
// TerminalSignals is given them too. While `screen` is still null close() does nothing, so a throw
// up to that point has no curses state to undo.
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
  // The Linux console is tested first, so it gets half blocks even when the picture renderer is
  // quadrants.
  glyphs = linuxConsole(options)                              ? GlyphSet::halfBlocks
           : picture.renderer() == PictureRenderer::quadrants ? GlyphSet::quadrants
                                                              : GlyphSet::unicode;
  initialisePairs(depth);
  setCursor(0);
  // A crash must not leave the picture over the shell either.
  const std::string reset = picture.crashRemoval() +
                            (dumb ? std::string() : std::string(kBracketedPasteOff)) +
                            resetSequence();
  // Set up before bracketed paste is turned on, so the reset bytes that turn it off are already in
  // place when it starts.
  signals = std::make_unique<TerminalSignals>(STDOUT_FILENO, saved, reset);
  bracketedPaste = !dumb;
  if (bracketedPaste) writeTerminal(kBracketedPasteOn);
  measure();
}

// The destructor calls this and ~Impl() calls it again; `released` makes the second call do
// nothing. Leaving program mode needs the curses screen, so it precedes delscreen, and the saved
// settings go back last, over whatever curses left.
void TerminalFrontend::Impl::close() {
  if (released || screen == nullptr) return;
  released = true;
  leaveProgramMode();
  signals.reset();
  delscreen(screen);
  screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
}

// When the size cannot be had, or is reported as 0, the LINES and COLS curses already holds are
// used. The layout may have moved, so all cells count as undrawn; redrawing is left to the caller.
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
  // Read before picture.take(), which can change it: the pair of values shows a picture giving way
  // to text.
  const bool wasPicture = picture.active();
  picture.take(memory);
  // The cells under the picture are redrawn, which covers a sixel image.
  if (wasPicture && !picture.active()) drawnValid = false;
  if (picture.active()) {
    // The picture covers cleared cells; the cursor is drawn into it.
    const TerminalStyle blank = terminalStyle(ShownCell{U' ', 7, 0, false}, depth);
    // With the same blank in all cells, a later frame that changes only the picture leaves draw()
    // no cell to write.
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
    // Works on a whole row, so the row's cells are gathered before the first is styled.
    colourBlanks(cells);
    for (int column = 0; column < kColumns; ++column) {
      // Rows count from 1 here and columns from 0: row 2, column 0 lands at (2 - 1) * 80 + 0 = 80.
      wanted[(row - 1) * kColumns + column] = terminalStyle(cells[column], depth);
    }
  }
  cursorVisible = memory.cursorVisible;
  cursorRow = memory.cursorRow;
  // A column past the right edge is held at the last one, so 81 becomes 80.
  cursorColumn = std::min(memory.cursorColumn, kColumns);
  haveFrame = true;
}

// `index` counts cells row by row: 85 is 85 / 80 = 1 row down and 85 % 80 = 5 columns in, both
// added to the layout's origin.
void TerminalFrontend::Impl::putCell(int index, const TerminalStyle& style) {
  const wchar_t glyph =
      utf8 ? static_cast<wchar_t>(style.glyph) : static_cast<wchar_t>(asciiStandIn(style.glyph));
  const std::array<wchar_t, 2> text = {glyph, L'\0'};
  cchar_t cell{};
  setcchar(&cell, text.data(), attributesOf(style), static_cast<short>(style.pair), nullptr);
  // The bottom-right cell of the terminal reports ERR but is drawn.
  mvwadd_wch(stdscr, layout.top + index / kColumns, layout.left + index % kColumns, &cell);
}

// Calls curs_set only on a change. A cursorState of -1 equals neither 0 nor 1, so the next call is
// sure to reach the terminal.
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

// Brings the terminal from `drawn` to `wanted`. Without a valid `drawn`, clearok makes the next
// refresh repaint the whole terminal rather than trust what curses remembers.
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
  // Follows the cells because mvwadd_wch moves the curses cursor, and precedes wnoutrefresh, which
  // takes the cursor's position along.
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
  // Decided before draw(), which sets drawnValid and would hide that a full redraw was due.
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
  // The terminal is now blank while `drawn` still holds the old cells, so the next draw() must
  // write them all.
  drawnValid = false;
}

// Before the first frame has been taken there is nothing to show, and a terminal that is large
// enough is left alone.
void TerminalFrontend::Impl::redrawAll() {
  drawnValid = false;
  if (!layout.fits) {
    showTooSmall();
  } else if (haveFrame) {
    show(true);
  }
}

// Every way the terminal goes back to the user (the end, Ctrl-Z) undoes
// the settings of ours that curses does not know of.
void TerminalFrontend::Impl::leaveProgramMode() {
  picture.remove();
  clearPixels();
  if (bracketedPaste) writeTerminal(kBracketedPasteOff);
  // Comes last, because a curses refresh after endwin, such as the one in clearPixels(), would put
  // the terminal back into program mode.
  endwin();
}

void TerminalFrontend::Impl::enterProgramMode() {
  reset_prog_mode();
  if (bracketedPaste) writeTerminal(kBracketedPasteOn);
}

// def_prog_mode records the current modes for the reset_prog_mode in enterProgramMode(), which
// reclaim() calls once stopNow() has returned.
void TerminalFrontend::Impl::suspendSelf() {
  def_prog_mode();
  leaveProgramMode();
  signals->stopNow();
  reclaim();
}

// The cursor state is forgotten, as it may have changed while the terminal was given up. Of the
// signals collected meanwhile only a terminating one is kept; a resize needs no handling of its
// own, since measuring and redrawing follow anyway.
void TerminalFrontend::Impl::reclaim() {
  enterProgramMode();
  keypad(stdscr, TRUE);
  cursorState = -1;
  const TerminalSignals::Pending later = signals->take();
  if (later.terminate != 0 && terminate == 0) terminate = later.terminate;
  measure();
  redrawAll();
}

// The first terminating signal wins and later ones are dropped. One branch is enough for the rest,
// because suspending ends in reclaim(), and reclaim() measures and redraws as a resize would.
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
  // Taken before the signals are handled, so a redraw they cause already shows this frame.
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
  // Only keys added during this call end the wait; those the caller left in the queue do not.
  const size_t before = keys.size();
  // Whatever the program waits for, the screen shows the latest picture.
  d.flushImage(true);
  for (;;) {
    // Keys read earlier go in ahead of the new ones, which keeps the typing order.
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
    // Tested after reading, so a deadline already past still collects the keys that are there.
    if (deadline && *deadline <= Clock::now()) return result;
    const TerminalReady ready = waitForTerminal(STDIN_FILENO, d.signals->fds(), watchFd, deadline);
    // A hang-up is treated as SIGHUP: the next round reads the remaining keys, then returns the
    // signal.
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
