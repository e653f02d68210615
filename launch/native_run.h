// How a native main starts its console: the interface chosen for this
// process's terminals, then runToEnd over the tone device, front-end and
// host file system of that interface.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "launch/environment.h"
#include "launch/session_options.h"

namespace zonedial {

struct StartingInterface {
  Interface interface = Interface::headless;
  int refusal = 0;  // non-zero: the exit status to end with instead
};

// environmentComplaint, then chooseUsableInterface over standard input,
// output and TERM, for the program `name`: a complaint is refused as a usage
// error (status 2), a note goes to standard error after "NAME: ", and an
// interface that cannot run gives status 70, and a window whose module
// (platform/sdl/sdl_module.h) cannot be loaded says so and gives status 2.
StartingInterface startingInterface(std::string_view name, std::optional<Interface> option,
                                    const EnvironmentLookup& lookup);

// runToEnd on `interface` (its options read from `environment`): the tone device (real time but for
// the headless interface), its front-end and the host's file system, all released before this
// returns.
ProgramEnd runOnInterface(Interface interface, const EnvironmentLookup& environment,
                          ConsoleSettings settings, const std::function<void(Console&)>& body);

}  // namespace zonedial
