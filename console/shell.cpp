/*
 * Runs one shell command for the program. After the length check the command is tried as the
 * built-in wide listing, then offered to the front-end's own terminal, and it goes to a
 * pseudo-terminal only when the front-end declines. An interpreter that cannot start leaves as
 * ConsoleFailure; a terminating signal or failed output leaves as EndRequested, so a plain return
 * means the program may go on.
 */
#include "console/shell.h"

#include <cerrno>

#include "console/errors.h"
#include "console/shell_listing.h"
#include "platform/child/child_session.h"
#include "console/wide_listing.h"
#include "platform/codes/cp437.h"

namespace zonedial {

namespace {

// EAGAIN, a shortage that may pass, is grouped with ENOMEM; other errors, such as ENOENT, become
// 5.
int16_t startFailure(int err) {
  return err == ENOMEM || err == EAGAIN ? error::kOutOfMemory : error::kIllegalFunctionCall;
}

}  // namespace

void runShellCommand(ShellSession& s, std::string_view command, const std::string& interpreter) {
  // Counted before the conversion to UTF-8, which can lengthen the text: 124 bytes pass, 125
  // throw.
  if (command.size() > kMaxShellCommandLength) throw ConsoleFailure{error::kIllegalFunctionCall};
  if (isWideListingCommand(command)) {
    runWideListing(s);
    return;
  }
  const auto argv = platform::interpreterArgv(interpreter, platform::cp437ToUtf8(command));
  // A front-end with a terminal of its own lends it; the others get the
  // interpreter on the pseudo-terminal screen below.
  if (const auto own = s.frontend.runOnOwnTerminal(argv)) {
    if (own->startError != 0) throw ConsoleFailure{startFailure(own->startError)};
    if (own->terminatingSignal != 0)
      throw EndRequested{{.terminatingSignal = own->terminatingSignal}};
    return;
  }
  platform::ChildTerminal child;
  const platform::TextColours colours{static_cast<uint8_t>(s.text.foreground()),
                                      static_cast<uint8_t>(s.text.background())};
  const auto run = platform::runChild(child, s.frontend, s.screen, s.keys, argv, colours);
  if (run.startError != 0) throw ConsoleFailure{startFailure(run.startError)};
  if (run.terminatingSignal != 0 || run.outputError != 0) {
    throw EndRequested{
        {.terminatingSignal = run.terminatingSignal, .outputError = run.outputError}};
  }
}

}  // namespace zonedial
