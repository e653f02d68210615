/*
 * Reacts to a failed console operation according to its error code, offering the notepad when a
 * file is missing, and then tells the console to resume.
 */
#include "app/error_handler.h"

#include <string_view>

#include "console/errors.h"
#include "notepad/notepad.h"

namespace zonedial {

namespace {
constexpr std::string_view kApology =
    "I'm sorry, that file does not exist. Press ENTER to continue...";
}  // namespace

void handleTrappedError(Program& program) {
  auto& console = program.console;
  // The code is kept in the program, and the test below reads that copy.
  program.keptErrorCode = console.errorCode();
  if (program.keptErrorCode == error::kFileNotFound) {
    console.clearScreen();
    program.apologyAnswer = console.promptText(kApology, false);
    runNotepad(program);
  }
  // Reached for every code, after the notepad returns or directly.
  console.resumeAfterError();
}

}  // namespace zonedial
