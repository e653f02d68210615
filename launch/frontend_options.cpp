/*
 * Turns environment variables into option structs, one function for each of three front-ends.
 * Plain text goes through valueOf, which folds unset into empty, while variables whose value must
 * be parsed go as the raw pointer, null when unset, to the platform's parsers. No function keeps
 * state, so each call reads the lookup afresh.
 */
#include "launch/frontend_options.h"

#include <string>

#include "frontends/terminal/terminal_style.h"

namespace zonedial {
namespace {

// The value, or empty for a variable that is not set.
std::string valueOf(const EnvironmentLookup& environment, const char* name) {
  const char* value = environment(name);
  // The null test is needed because building a std::string from null is undefined.
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

platform::TerminalOptions terminalOptions(const EnvironmentLookup& environment) {
  platform::TerminalOptions options;
  options.term = valueOf(environment, "TERM");
  options.directColour = platform::directColourRequested(environment("COLORTERM"));
  // Any text counts, so NO_COLOR=0 also gives monochrome.
  options.noColour = !valueOf(environment, "NO_COLOR").empty();
  options.pixels = platform::pixelsSetting(environment("ZONEDIAL_PIXELS"));
  options.multiplexer =
      platform::multiplexerOf(environment("TMUX"), environment("STY"), environment("TERM"));
  return options;
}

platform::WindowOptions windowOptions(const EnvironmentLookup& environment) {
  platform::WindowOptions options;
  options.videoDriver = valueOf(environment, "SDL_VIDEODRIVER");
  options.display = valueOf(environment, "DISPLAY");
  options.wayland = !valueOf(environment, "WAYLAND_DISPLAY").empty();
  options.frameLogDir = valueOf(environment, "ZONEDIAL_WINDOW_FRAME_LOG");
  return options;
}

platform::HeadlessOptions headlessOptions(const EnvironmentLookup& environment) {
  platform::HeadlessOptions options;
  const std::string attributes = valueOf(environment, "ZONEDIAL_SNAPSHOT_ATTRS");
  // Here "0" also means off, but "00" or "no" turns it on.
  options.attributes = !attributes.empty() && attributes != "0";
  options.snapshotDir = valueOf(environment, "ZONEDIAL_SNAPSHOT_DIR");
  return options;
}

}  // namespace zonedial
