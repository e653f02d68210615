// The one place a native program builds its front-end.
#pragma once

#include <memory>
#include <string>

#include "launch/environment.h"
#include "launch/session_options.h"
#include "platform/frontend.h"
#include "platform/sdl/sdl_module.h"
#include "platform/tone_device.h"

namespace zonedial {

// The front-end of `interface` on the process's standard input and output,
// playing through `tone`, which must outlive it, with its options read from
// `environment`. The window comes from the SDL module; when that cannot be
// loaded, this throws std::runtime_error with windowModuleProblem's text.
std::unique_ptr<platform::Frontend> makeFrontend(Interface interface, platform::ToneDevice& tone,
                                                 const EnvironmentLookup& environment);

// The one line that says the window cannot open without its module.
std::string windowModuleProblem(const platform::SdlModule& module);

}  // namespace zonedial
