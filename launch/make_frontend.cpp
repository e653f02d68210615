/*
 * Builds the front-end object for a chosen interface, reading that interface's options from the
 * environment where it has some. Three kinds are constructed directly; the window goes through the
 * table of the loaded SDL module.
 */
#include "launch/make_frontend.h"

#include <unistd.h>

#include <stdexcept>

#include "frontends/headless/headless_frontend.h"
#include "frontends/teletype/teletype_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "launch/frontend_options.h"
#include "platform/sdl/sdl_module.h"

namespace zonedial {
namespace {

std::unique_ptr<platform::Frontend> openWindow(platform::ToneDevice& tone,
                                               const platform::WindowOptions& options) {
  const platform::SdlModule module = platform::loadSdlModule();
  // A null table is how a failed load shows, so it must be tested before openWindow is called
  // through it.
  if (module.table == nullptr) throw std::runtime_error(windowModuleProblem(module));
  return module.table->openWindow(tone, options);
}

}  // namespace

std::string windowModuleProblem(const platform::SdlModule& module) {
  return "cannot open a window: " + module.problem;
}

std::unique_ptr<platform::Frontend> makeFrontend(Interface interface, platform::ToneDevice& tone,
                                                 const EnvironmentLookup& environment) {
  switch (interface) {
    case Interface::terminal:
      return std::make_unique<platform::TerminalFrontend>(tone, terminalOptions(environment));
    case Interface::window:
      return openWindow(tone, windowOptions(environment));
    case Interface::teletype:
      // The teletype is given no options, so the environment is not read for it.
      return std::make_unique<platform::TeletypeFrontend>(STDIN_FILENO, STDOUT_FILENO, tone);
    case Interface::headless:
      return std::make_unique<platform::HeadlessFrontend>(STDIN_FILENO, STDOUT_FILENO, tone,
                                                          headlessOptions(environment));
  }
  // Reached only if interface holds a value outside the four cases above.
  return nullptr;
}

}  // namespace zonedial
