#include "launch/make_frontend.h"

#include <unistd.h>

#include "frontends/headless/headless_frontend.h"
#include "frontends/teletype/teletype_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "launch/frontend_options.h"

namespace zonedial {

std::unique_ptr<platform::Frontend> makeFrontend(Interface interface, platform::ToneDevice& tone,
                                                 const EnvironmentLookup& environment) {
  switch (interface) {
    case Interface::terminal:
      return std::make_unique<platform::TerminalFrontend>(tone, terminalOptions(environment));
    case Interface::window:
      return std::make_unique<platform::WindowFrontend>(tone, windowOptions(environment));
    case Interface::teletype:
      return std::make_unique<platform::TeletypeFrontend>(STDIN_FILENO, STDOUT_FILENO, tone);
    case Interface::headless:
      return std::make_unique<platform::HeadlessFrontend>(STDIN_FILENO, STDOUT_FILENO, tone,
                                                          headlessOptions(environment));
  }
  return nullptr;
}

}  // namespace zonedial
