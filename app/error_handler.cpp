/*
 * Keeps the console's error code in the session, then offers the notepad only when that code means
 * a missing file; in either case the last call lets the failed operation resume.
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

void handleTrappedError(SessionState& session) {
  auto& console = session.console;
  session.keptErrorCode = console.errorCode();
  if (session.keptErrorCode == error::kFileNotFound) {
    console.clearScreen();
    session.apologyAnswer = console.promptText(kApology, false);
    runNotepad(session);
  }
  console.resumeAfterError();
}

}  // namespace zonedial
