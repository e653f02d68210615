// runShell in a web page, which has no command interpreter: the program's own
// "dir/w/p" listing works as everywhere; anything else says in one line that
// there is none and waits for a key, so the line can be read before the
// program goes back where it came from.
#include <string_view>

#include "console/errors.h"
#include "console/shell.h"
#include "console/shell_listing.h"
#include "console/wide_listing.h"

namespace zonedial {

namespace {

constexpr std::string_view kNoInterpreter =
    "There is no command interpreter in a web page. Press any key to go back.";

}  // namespace

void runShellCommand(ShellSession& s, std::string_view command, const std::string&) {
  if (command.size() > kMaxShellCommandLength) throw ConsoleFailure{error::kIllegalFunctionCall};
  if (isWideListingCommand(command)) {
    runWideListing(s);
    return;
  }
  s.text.write(kNoInterpreter);
  waitForAnyKey(s);
  s.text.lineEnd();
}

}  // namespace zonedial
