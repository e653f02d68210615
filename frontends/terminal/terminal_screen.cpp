#include "frontends/terminal/terminal_screen.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "frontends/terminal/terminal_frontend.h"
#include "frontends/terminal/terminal_keys.h"

// After our headers: its capability macros (lines, columns, ...) would
// rename names in them.
#include <term.h>

namespace zonedial::platform {
namespace {

constexpr int kEscapeDelayMs = 25;

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

bool chooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (localeIsUtf8()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && localeIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

bool dumbTerminal(const TerminalOptions& options) {
  return options.term.empty() || options.term == "dumb";
}

bool linuxConsole(const TerminalOptions& options) {
  return options.term.starts_with("linux");
}

std::vector<std::string> descriptionsToTry(const TerminalOptions& options) {
  if (dumbTerminal(options)) return {"vt100"};
  std::vector<std::string> names;
  // Direct colour needs a description that writes it; asked for on a
  // terminal whose own description only knows 256 colours.
  if (options.directColour) {
    std::string direct = directTerminalName(options.term.c_str());
    if (!direct.empty()) names.push_back(std::move(direct));
  }
  names.push_back(options.term);
  return names;
}

SCREEN* openScreen(const TerminalOptions& options) {
  for (const std::string& name : descriptionsToTry(options)) {
    if (SCREEN* screen = newterm(name.c_str(), stdout, stdin)) return screen;
  }
  return nullptr;
}

void setProgramModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  addMissingKeySequences();
}

ColourDepth chooseDepth(bool monochrome) {
  if (monochrome || !has_colors()) return ColourDepth::monochrome;
  const int colours = tigetnum(const_cast<char*>("colors"));
  const int pairs = tigetnum(const_cast<char*>("pairs"));
  return colourDepthFor(false, colours, pairs, tigetflag(const_cast<char*>("RGB")) > 0);
}

void initialisePairs(ColourDepth depth) {
  if (depth == ColourDepth::monochrome) return;
  start_color();
  if (depth == ColourDepth::eight) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    use_default_colors();  // pair 0 is only the terminal's own ground around our screen
  }
  for (int pair = 1; pair < pairCount(depth); ++pair) {
    const PairColours colours = pairColours(pair, depth);
    // Extended pairs carry direct colours; the terminal's palette is never set.
    init_extended_pair(pair, terminalColour(colours.foreground, depth),
                       terminalColour(colours.background, depth));
  }
}

std::string resetSequence() {
  std::string reset;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* cap = tigetstr(const_cast<char*>(name));
    // tigetstr answers (char*)-1 for a name that is not a string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) reset += cap;
  }
  return reset;
}

}  // namespace zonedial::platform
