/*
 * Forwards to the options menu and the error handler, so callers of these links need not include
 * either.
 */
#include "app/program_links.h"

#include "app/error_handler.h"
#include "options/options_menu.h"

namespace zonedial {

Entry enterOptionsMenu(Program& program) {
  return optionsMenu(program);
}

void installErrorTrap(Program& program) {
  // The lambda holds a reference, so program must live as long as the console may call the trap.
  program.console.setErrorTrap([&program] { handleTrappedError(program); });
}

}  // namespace zonedial
