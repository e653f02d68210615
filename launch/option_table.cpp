#include "launch/option_table.h"

#include <algorithm>

#include "platform/codes/message_value.h"

namespace zonedial {

namespace {

const OptionSpec* findOption(std::span<const OptionSpec> table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const OptionSpec& spec) { return spec.name == name; });
  return found == table.end() ? nullptr : &*found;
}

// One argument at argv[i] that begins with "--" and is not "--" itself.
Argument optionAt(std::span<const OptionSpec> table, int argc, const char* const* argv, int i) {
  const std::string_view arg(argv[i]);
  const auto equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  const OptionSpec* spec = findOption(table, name);
  if (spec == nullptr) return {Argument::Kind::unknown, arg, {}, i, 1};
  if (equals != std::string_view::npos && !spec->takesValue) {
    return {Argument::Kind::valueNotTaken, spec->name, arg.substr(equals + 1), i, 1};
  }
  if (!spec->takesValue) return {Argument::Kind::option, spec->name, {}, i, 1};
  if (equals != std::string_view::npos) {
    return {Argument::Kind::option, spec->name, arg.substr(equals + 1), i, 1};
  }
  if (i + 1 >= argc) return {Argument::Kind::missingValue, spec->name, {}, i, 1};
  return {Argument::Kind::option, spec->name, argv[i + 1], i, 2};
}

// The option whose letter `arg` ("-h") gives, if any.
const OptionSpec* letterOption(std::span<const OptionSpec> table, std::string_view arg) {
  if (arg.size() != 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  const auto found = std::find_if(table.begin(), table.end(), [arg](const OptionSpec& spec) {
    return spec.letter != 0 && spec.letter == arg[1];
  });
  return found == table.end() ? nullptr : &*found;
}

std::string helpName(const OptionSpec& spec) {
  std::string name = spec.letter != 0 ? std::string{'-', spec.letter} + ", " : "    ";
  name += spec.name;
  if (spec.takesValue) name.append(" ").append(spec.valueName);
  return name;
}

}  // namespace

std::vector<Argument> splitArguments(std::span<const OptionSpec> table, int argc,
                                     const char* const* argv) {
  std::vector<Argument> arguments;
  arguments.reserve(static_cast<std::size_t>(std::max(argc - 1, 0)));  // a long --check list
  bool optionsEnded = false;
  for (int i = 1; i < argc;) {
    const std::string_view arg(argv[i]);
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      ++i;
      continue;
    }
    if (const OptionSpec* spec = optionsEnded ? nullptr : letterOption(table, arg);
        spec != nullptr && !spec->takesValue) {
      arguments.push_back({Argument::Kind::option, spec->name, {}, i, 1});
      ++i;
      continue;
    }
    if (optionsEnded || !arg.starts_with("--")) {
      arguments.push_back({Argument::Kind::operand, {}, arg, i, 1});
      ++i;
      continue;
    }
    arguments.push_back(optionAt(table, argc, argv, i));
    i += arguments.back().count;
  }
  return arguments;
}

std::string splitComplaint(const Argument& arg) {
  switch (arg.kind) {
    case Argument::Kind::unknown:
      return "unknown argument " + platform::quotedValue(arg.name);
    case Argument::Kind::missingValue:
      return "option '" + std::string(arg.name) + "' needs a value";
    case Argument::Kind::valueNotTaken:
      return "option '" + std::string(arg.name) + "' takes no value (given " +
             platform::quotedValue(arg.value) + ")";
    case Argument::Kind::option:
    case Argument::Kind::operand:
      break;
  }
  return {};
}

std::string optionHelp(std::span<const OptionSpec> table) {
  constexpr std::size_t kColumn = 28;  // where the descriptions begin
  std::string help;
  for (const OptionSpec& spec : table) {
    std::string line = "  " + helpName(spec);
    line.resize(std::max(kColumn, line.size() + 2), ' ');
    help += line.append(spec.description).append("\n");
  }
  return help;
}

}  // namespace zonedial
