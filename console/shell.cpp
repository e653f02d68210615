#include "console/shell.h"

#include "console/errors.h"

namespace zonedial {

namespace {
constexpr std::size_t kMaxCommandLength = 124;
}

void runShellCommand(ShellSession& /*session*/, std::string_view command,
                     const std::string& /*interpreter*/) {
  if (command.size() > kMaxCommandLength) throw ConsoleFailure{error::kIllegalFunctionCall};
  // The pseudo-terminal session is wired in once the child terminal lands.
  throw ConsoleFailure{error::kIllegalFunctionCall};
}

}  // namespace zonedial
