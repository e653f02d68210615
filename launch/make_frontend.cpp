#include "launch/make_frontend.h"

#include <unistd.h>

#include "frontends/headless/headless_frontend.h"
#include "frontends/teletype/teletype_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"

namespace zonedial {

std::unique_ptr<platform::Frontend> makeFrontend(Interface interface, platform::ToneDevice& tone) {
  switch (interface) {
    case Interface::terminal:
      return std::make_unique<platform::TerminalFrontend>(tone);
    case Interface::window:
      return std::make_unique<platform::WindowFrontend>(tone);
    case Interface::teletype:
      return std::make_unique<platform::TeletypeFrontend>(STDIN_FILENO, STDOUT_FILENO, tone);
    case Interface::headless:
      return std::make_unique<platform::HeadlessFrontend>(
          STDIN_FILENO, STDOUT_FILENO, tone, platform::headlessOptionsFromEnvironment());
  }
  return nullptr;
}

}  // namespace zonedial
