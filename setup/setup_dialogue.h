// The setup program's dialogue, on the same console as the program: the
// display type, then the home area from the fourteen codes and their cities,
// each offering the value now set (RETURN keeps it), then a confirmation.
#pragma once

#include "console/console.h"
#include "settings/settings_files.h"

namespace zonedial::setup {

struct DialogueResult {
  bool save = false;  // false: the user chose to leave without saving
  Settings settings;  // the values chosen, in their capital form
};

DialogueResult runSetupDialogue(Console& console, const CurrentSettings& current);

}  // namespace zonedial::setup
