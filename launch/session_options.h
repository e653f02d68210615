// How a run of zonedial or zonedial-setup is set up: zonedial's command
// line, the choice of front-end, the checks of the environment and the
// console's settings from it. Pure: the environment comes in as a lookup
// function.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "launch/environment.h"
#include "launch/option_table.h"
#include "launch/working_directory.h"

namespace zonedial {

enum class Interface { terminal, window, teletype, headless };

struct CommandLine {
  enum class Action { run, help, version, terminalReport, refuse };
  Action action = Action::run;
  std::optional<Interface> interface;  // from --interface
  std::string complaint;               // for refuse
};

// The interface called `name` (terminal, window, teletype or headless), if any.
std::optional<Interface> interfaceNamed(std::string_view name);

// Every option of zonedial's command line, in the order --help lists them:
// the session's (below), the one-shot answers' (app/one_shot.h) and the
// working directory's (launch/working_directory.h), so each reader splits
// the line the same way.
inline constexpr OptionRule kZonedialOptions[] = {
    {"--interface", true, "NAME", "the front-end: terminal, window, teletype, headless"},
    {"--check", false, {}, "tell for each PREFIX whether a call to it is local"},
    {"--list", false, {}, "list every local city with its prefixes"},
    {"--home", true, "CODE", "the home area for --check and --list"},
    {"--json", false, {}, "answer --check or --list in JSON"},
    kDirectoryOption,
    kHomeDirectoryOption,
    {"--help", false, {}, "show this help and end", 'h'},
    {"--version", false, {}, "show the version and the licence and end"},
    {"--terminal-report", false, {}, "describe what the terminal front-end finds here and end"},
};

// --help (or -h) or --version anywhere on the line, split by `table`: they
// win over everything else on it, the first of them given.
enum class Information { none, help, version };
Information informationAsked(int argc, const char* const* argv, std::span<const OptionRule> table);

// Takes only --interface terminal|window|teletype|headless (or --interface=...), --help,
// --version and --terminal-report.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The option wins, then ZONEDIAL_INTERFACE when it names an interface; by
// default the teletype when standard output is a terminal that can only
// print lines (`dumbOutput`), else the terminal when standard input and
// output are both terminals, else headless (the window only when asked for).
Interface chooseInterface(std::optional<Interface> option, const char* environmentValue,
                          bool onTerminals, bool dumbOutput = false);

// True for a terminal that cannot move its cursor: TERM unset, empty or "dumb".
bool dumbTerminal(const char* term);

struct InterfaceChoice {
  Interface interface = Interface::headless;
  std::string note;     // for standard error, after the program's name and ": "
  bool failed = false;  // the note says why the interface asked for cannot run (status 70)
};

// chooseInterface (standard output a terminal and TERM dumb giving
// `dumbOutput`), then a look at TERM for the terminal interface: a TERM
// that `described` does not know (the terminal database has no entry for
// it) gives the teletype, as editors fall back to a plain terminal, with a
// note; an explicit --interface terminal or ZONEDIAL_INTERFACE=terminal
// fails instead, since the user asked for what cannot be had.
InterfaceChoice chooseUsableInterface(std::optional<Interface> option, const char* environmentValue,
                                      bool onTerminals, bool outputTerminal, const char* term,
                                      const std::function<bool(const char*)>& described);

// What is wrong with the settings of the environment, for a refusal (status
// 2); empty when nothing is. ZONEDIAL_INTERFACE must name an interface and
// ZONEDIAL_COUNT_US be a non-negative whole number; empty counts as unset.
std::string environmentComplaint(const EnvironmentLookup& lookup);

// ZONEDIAL_COUNT_US (default 1000), the interpreter ($COMSPEC, else $SHELL,
// else /bin/sh) and zonedial-setup in the directory of `executable`.
ConsoleSettings consoleSettings(const EnvironmentLookup& lookup, const std::string& executable);

// The running program's own path (empty when it cannot be told).
std::string selfExecutable();

}  // namespace zonedial
