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

// The front-end said the program is to end while the child ran (a
// terminating signal, output that failed); the console ends the program.
struct EndRequested {
  platform::WaitResult why;
};

// Runs the command (the empty text: an interactive interpreter) and returns
// when it ends. Throws ConsoleFailure 5 for a command over 124 characters or
// an interpreter that cannot start, 7 when memory is short, and
// EndRequested when the program must end.
void runShellCommand(ShellSession& session, std::string_view command,
                     const std::string& interpreter);

}  // namespace zonedial
