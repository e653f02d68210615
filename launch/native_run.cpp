/*
 * Takes a native program from its environment to a finished run in two steps. startingInterface
 * settles which interface to use, or a non-zero refusal the caller must end with; runOnInterface
 * then builds the tone device, front-end and file system and passes them to runToEnd.
 */
#include "launch/native_run.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "frontends/terminal/terminal_description.h"
#include "launch/command_output.h"
#include "launch/make_frontend.h"
#include "launch/run_to_end.h"
#include "platform/files/file_system.h"
#include "platform/sound/make_tone_device.h"

namespace zonedial {

StartingInterface startingInterface(std::string_view name, std::optional<Interface> option,
                                    const EnvironmentLookup& lookup) {
  // Bad variables are refused before the choice is made, because chooseInterface passes silently
  // over an unknown name.
  if (const std::string complaint = environmentComplaint(lookup); !complaint.empty()) {
    return {Interface::headless, refuseUsage(stderr, name, complaint)};
  }
  const InterfaceChoice choice = chooseUsableInterface(
      option, lookup("ZONEDIAL_INTERFACE"), ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO),
      ::isatty(STDOUT_FILENO) != 0, lookup("TERM"), platform::terminalDescribed);
  if (!choice.note.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(),
                 choice.note.c_str());
  }
  if (choice.interface == Interface::window && !choice.failed) {
    // Without its module the window cannot open at all: said at once, as a
    // refused interface is.
    if (const platform::SdlModule module = platform::loadSdlModule(); module.table == nullptr) {
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(),
                   windowModuleProblem(module).c_str());
      return {choice.interface, 2};
    }
  }
  // 70 means the chosen interface cannot run; its note is already printed above.
  return {choice.interface, choice.failed ? 70 : 0};
}

ProgramEnd runOnInterface(Interface interface, const EnvironmentLookup& environment,
                          ConsoleSettings settings, const std::function<void(Console&)>& body) {
  // Locals are destroyed in reverse order, so the front-end goes before the tone device it plays
  // through.
  auto tone = platform::makeToneDevice(interface != Interface::headless);
  auto frontend = makeFrontend(interface, *tone, environment);
  platform::PosixFileSystem files;
  return runToEnd(*frontend, files, std::move(settings), body);
}

}  // namespace zonedial
