// Running a program on a console to its end, the same for every main: the
// console is built over the front-end and file system handed in, the body
// runs on it, and the ProgramEnd that unwinds from it (or a normal end when
// the body returns) is what comes back. The console is gone by then, so the
// caller may write to the restored terminal or exec another program.
#pragma once

#include <functional>

#include "console/console.h"
#include "platform/files/file_system.h"
#include "platform/frontend.h"

namespace zonedial {

ProgramEnd runToEnd(platform::Frontend& frontend, platform::FileSystem& files,
                    ConsoleSettings settings, const std::function<void(Console&)>& body);

}  // namespace zonedial
