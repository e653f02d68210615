// The setup program's command line, split by launch/option_table. Pure.
//
//   zonedial-setup [--interface terminal|window|teletype|headless]  the dialogue
//   zonedial-setup --display C|E --home CODE            write, ask nothing
//   zonedial-setup --help | --version
// --directory DIR or --home-directory choose where (launch/working_directory.h).
#pragma once

#include <optional>
#include <string>

#include "launch/option_table.h"
#include "launch/working_directory.h"
#include "settings/settings_files.h"

namespace zonedial::setup {

// The setup program's options, in the order --help lists them.
inline constexpr OptionRule kSetupOptions[] = {
    {"--interface", true, "NAME", "the dialogue's front-end (as zonedial's)"},
    {"--display", true, "C|E", "the display type: C colour text, E graphics"},
    {"--home", true, "CODE", "the home area (below)"},
    kDirectoryOption,
    kHomeDirectoryOption,
    {"--help", false, {}, "show this help and end", 'h'},
    {"--version", false, {}, "show the version and the licence and end"},
};

struct SetupCommand {
  enum class Action { dialogue, write, help, version, refuse };
  Action action = Action::dialogue;
  std::string interface;  // as given to --interface; empty when not given
  Settings settings;      // for write: the values in their capital form
  std::string complaint;  // for refuse
};

// The line without the directory options (takeDirectoryOptions took them).
SetupCommand parseSetupCommand(int argc, const char* const* argv);

}  // namespace zonedial::setup
