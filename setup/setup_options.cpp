#include "setup/setup_options.h"

#include <string_view>

#include "platform/codes/message_value.h"
#include "setup/home_areas.h"

namespace zonedial::setup {

namespace {

SetupCommand refuse(std::string complaint) {
  SetupCommand command;
  command.action = SetupCommand::Action::refuse;
  command.complaint = std::move(complaint);
  return command;
}

std::string codesOf(std::span<const Choice> choices) {
  std::string codes;
  for (const Choice& choice : choices) {
    if (!codes.empty()) codes += ' ';
    codes += choice.code;
  }
  return codes;
}

// "--name value" or "--name=value": the value, and how many arguments it took.
struct Option {
  std::string_view name;
  std::optional<std::string_view> value;
  int taken = 1;
};

Option optionAt(int argc, const char* const* argv, int i) {
  const std::string_view arg(argv[i]);
  const auto equals = arg.find('=');
  if (equals != std::string_view::npos) return {arg.substr(0, equals), arg.substr(equals + 1), 1};
  if (i + 1 < argc) return {arg, std::string_view(argv[i + 1]), 2};
  return {arg, std::nullopt, 1};
}

}  // namespace

SetupCommand parseSetupCommand(int argc, const char* const* argv) {
  SetupCommand command;
  std::optional<std::string_view> display;
  std::optional<std::string_view> home;
  for (int i = 1; i < argc;) {
    const std::string_view arg(argv[i]);
    if (arg == "--help") return {SetupCommand::Action::help, {}, {}, {}};
    if (arg == "--version") return {SetupCommand::Action::version, {}, {}, {}};
    const Option option = optionAt(argc, argv, i);
    if (option.name != "--display" && option.name != "--home" && option.name != "--interface") {
      return refuse("unknown argument '" + platform::messageValue(arg) + "'");
    }
    if (!option.value) return refuse(std::string(option.name) + " needs a value");
    if (option.name == "--display") display = option.value;
    if (option.name == "--home") home = option.value;
    if (option.name == "--interface") {
      if (*option.value != "terminal" && *option.value != "window" && *option.value != "teletype" &&
          *option.value != "headless") {
        return refuse("unknown interface '" + platform::messageValue(*option.value) + "'");
      }
      command.interface = *option.value;
    }
    i += option.taken;
  }
  if (!display && !home) return command;
  if (!display || !home) return refuse("--display and --home go together");
  const auto displayChoice = findChoice(*display, kDisplayTypes);
  if (!displayChoice) {
    return refuse("unknown display type '" + platform::messageValue(*display) +
                  "' (one of: " + codesOf(kDisplayTypes) + ")");
  }
  const auto homeChoice = findChoice(*home, kHomeAreas);
  if (!homeChoice) {
    return refuse("unknown home area '" + platform::messageValue(*home) +
                  "' (one of: " + codesOf(kHomeAreas) + ")");
  }
  command.action = SetupCommand::Action::write;
  command.settings = {std::string(displayChoice->code), std::string(homeChoice->code)};
  return command;
}

}  // namespace zonedial::setup
