/*
 * Loads a terminal description through terminfo, reads from it what the caller asks and deletes it
 * again before returning. A failed load returns early.
 */
#include "frontends/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace zonedial::platform {

bool terminalDescribed(const char* term) {
  int status = 0;
  // With somewhere to put the status, setupterm prints no complaint of its own.
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

std::optional<ColourDepth> describedColourDepth(const char* term) {
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return std::nullopt;
  const int colours = tigetnum(const_cast<char*>("colors"));
  const int pairs = tigetnum(const_cast<char*>("pairs"));
  const bool rgb = tigetflag(const_cast<char*>("RGB")) > 0;
  del_curterm(cur_term);
  // tigetnum gives -1 for a number the description lacks, so an absent colour count and a 0 both
  // set the first argument.
  return colourDepthFor(colours <= 0, colours, pairs, rgb);
}

}  // namespace zonedial::platform
