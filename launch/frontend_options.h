// The options of each front-end, read from the environment here and handed
// to its constructor: the front-ends read no variable of their own. A
// variable set to the empty string counts as unset.
//
//   terminal: TERM, COLORTERM (truecolor or 24bit: direct colour), NO_COLOR
//             (monochrome), ZONEDIAL_PIXELS (auto, kitty, sixel, cells, blocks),
//             TMUX, STY (inside tmux, screen; so is a TERM of tmux* or screen*)
//   window:   SDL_VIDEODRIVER, DISPLAY, WAYLAND_DISPLAY, and for tests
//             ZONEDIAL_WINDOW_FRAME_LOG=DIR (window_frame_log.h)
//   headless: ZONEDIAL_SNAPSHOT_ATTRS (set and not "0": the colour rows),
//             ZONEDIAL_SNAPSHOT_DIR (mode-8 snapshots as PNG files there)
#pragma once

#include "frontends/headless/headless_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "frontends/window/window_frontend.h"
#include "launch/environment.h"

namespace zonedial {

platform::TerminalOptions terminalOptions(const EnvironmentLookup& environment);
platform::WindowOptions windowOptions(const EnvironmentLookup& environment);
platform::HeadlessOptions headlessOptions(const EnvironmentLookup& environment);

}  // namespace zonedial
