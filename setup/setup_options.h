// The setup program's command line, split by launch/option_table. Pure.
//
//   zonedial-setup [--interface terminal|window|teletype|headless]  the dialogue
//   zonedial-setup --display C|E --home CODE            write, ask nothing
//   zonedial-setup --help | --version
#pragma once

#include <optional>
#include <string>

#include "settings/settings_files.h"

namespace zonedial::setup {

struct SetupCommand {
  enum class Action { dialogue, write, help, version, refuse };
  Action action = Action::dialogue;
  std::string interface;  // as given to --interface; empty when not given
  Settings settings;      // for write: the values in their capital form
  std::string complaint;  // for refuse
};

SetupCommand parseSetupCommand(int argc, const char* const* argv);

}  // namespace zonedial::setup
