// The one place a native program builds its front-end.
#pragma once

#include <memory>

#include "launch/environment.h"
#include "launch/session_options.h"
#include "platform/frontend.h"
#include "platform/tone_device.h"

namespace zonedial {

// The front-end of `interface` on the process's standard input and output,
// playing through `tone`, which must outlive it, with its options read from
// `environment`.
std::unique_ptr<platform::Frontend> makeFrontend(Interface interface, platform::ToneDevice& tone,
                                                 const EnvironmentLookup& environment);

}  // namespace zonedial
