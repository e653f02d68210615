/*
 * Turns the setup program's arguments into one SetupCommand: an action, with the settings or the
 * complaint that belong to it. parseSetupCommand returns at the first request for help or version
 * and at the first bad argument. The display and home values are only collected in the loop and
 * are checked after it, because they must come as a pair.
 */
#include "setup/setup_options.h"

#include <string_view>

#include "launch/option_table.h"
#include "launch/session_options.h"
#include "platform/codes/message_value.h"
#include "settings/setting_choices.h"

namespace zonedial::setup {

namespace {

SetupCommand refuse(std::string complaint) {
  SetupCommand command;
  command.action = SetupCommand::Action::refuse;
  command.complaint = std::move(complaint);
  return command;
}

}  // namespace

SetupCommand parseSetupCommand(int argc, const char* const* argv) {
  SetupCommand command;
  std::optional<std::string_view> display;
  std::optional<std::string_view> home;
  for (const Argument& arg : splitArguments(kSetupOptions, argc, argv)) {
    const bool option = arg.kind == Argument::Kind::option;
    // Later arguments are not looked at, and `--display X --help` still gives help, as X would be
    // checked only after the loop.
    if (option && arg.name == "--help") return {SetupCommand::Action::help, {}, {}, {}};
    if (option && arg.name == "--version") return {SetupCommand::Action::version, {}, {}, {}};
    if (arg.kind == Argument::Kind::missingValue) {
      return refuse(std::string(arg.name) + " needs a value");
    }
    if (std::string complaint = splitComplaint(arg); !complaint.empty()) return refuse(complaint);
    // The directory options stand in kSetupOptions, but one that reaches this point is refused
    // like a stray word.
    if (!option || arg.name == kDirectoryOption.name || arg.name == kHomeDirectoryOption.name) {
      return refuse("unknown argument " + platform::quotedValue(argv[arg.first]));
    }
    if (arg.name == "--display") display = arg.value;
    if (arg.name == "--home") home = arg.value;
    if (arg.name == "--interface") {
      if (!interfaceNamed(arg.value)) {
        return refuse("unknown interface " + platform::quotedValue(arg.value));
      }
      command.interface = arg.value;
    }
  }
  // The action is still dialogue here, with the interface name if one was given.
  if (!display && !home) return command;
  if (!display || !home) return refuse("--display and --home go together");
  const auto displayChoice = findCode(*display, kDisplayTypes);
  if (!displayChoice) {
    return refuse("unknown display type " + platform::quotedValue(*display) +
                  " (one of: " + codesOf(kDisplayTypes) + ")");
  }
  const auto homeChoice = findCode(*home, kHomeAreas);
  if (!homeChoice) {
    return refuse("unknown home area " + platform::quotedValue(*home) +
                  " (one of: " + codesOf(kHomeAreas) + ")");
  }
  command.action = SetupCommand::Action::write;
  command.settings = {std::string(displayChoice->code), std::string(homeChoice->code)};
  return command;
}

}  // namespace zonedial::setup
