// runShell's work: the command interpreter on a pseudo-terminal whose output
// lands on the program's own screen from the cursor, with the keys going to
// it, and the built-in wide, page-by-page directory listing for "dir/w/p".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "platform/files/file_system.h"
#include "platform/frontend.h"

namespace zonedial {

// The longest command the old interpreter took.
inline constexpr std::size_t kMaxShellCommandLength = 124;

struct ShellSession {
  platform::Frontend& frontend;
  platform::VideoMemory& screen;
  TextScreen& text;
  platform::KeyQueue& keys;
  platform::FileSystem& files;
};

// A terminating signal arrived while the child ran; the console ends the program.
struct TerminatingSignal {
  int signal;
};

// Runs the command (the empty text: an interactive interpreter) and returns
// when it ends. Throws ConsoleFailure 5 for a command over 124 characters or
// an interpreter that cannot start, 7 when memory is short, and
// TerminatingSignal when the program must end.
void runShellCommand(ShellSession& session, std::string_view command,
                     const std::string& interpreter);

}  // namespace zonedial
