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

}  // namespace zonedial::platform
