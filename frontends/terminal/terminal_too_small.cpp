// The terminal too small for the screen: the message in its place, and the
// wait for a larger one.
#include <curses.h>

#include <algorithm>
#include <csignal>

#include "frontends/terminal/terminal_frontend_impl.h"
#include "frontends/terminal/terminal_screen.h"
#include "frontends/terminal/terminal_wait.h"

namespace zonedial::platform {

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

}  // namespace zonedial::platform
