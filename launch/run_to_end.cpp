/*
 * Runs the body on a new Console and turns the ProgramEnd thrown at its end into a return value;
 * unrelated exceptions pass through.
 */
#include "launch/run_to_end.h"

#include <utility>

namespace zonedial {

ProgramEnd runToEnd(platform::Frontend& frontend, platform::FileSystem& files,
                    ConsoleSettings settings, const std::function<void(Console&)>& body) {
  Console console(frontend, files, std::move(settings));
  try {
    body(console);
    console.endProgram();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return {};  // not reached: endProgram ends by throwing
}

}  // namespace zonedial
