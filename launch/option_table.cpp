/*
 * Splits a command line by a table of options and lists the same table as help. splitArguments
 * walks argv, sorting entries into options, operands and error kinds, and optionAt handles those
 * that begin with "--". Errors come back as ordinary entries, which splitComplaint words, so the
 * caller decides when to stop. The results hold views into argv and the table, so both must
 * outlive them.
 */
#include "launch/option_table.h"

#include <algorithm>

#include "platform/codes/message_value.h"

namespace zonedial {

namespace {

const OptionRule* findOption(std::span<const OptionRule> table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [name](const OptionRule& rule) { return rule.name == name; });
  return found == table.end() ? nullptr : &*found;
}

// One argument at argv[i] that begins with "--" and is not "--" itself.
Argument optionAt(std::span<const OptionRule> table, int argc, const char* const* argv, int i) {
  const std::string_view arg(argv[i]);
  const auto equals = arg.find('=');
  // Without "=", equals is npos and substr gives the whole argument. Only the first "=" splits, so
  // "--interface=a=b" has the value "a=b".
  const std::string_view name = arg.substr(0, equals);
  const OptionRule* rule = findOption(table, name);
  // The whole argument is kept as the name, so a complaint shows it as typed.
  if (rule == nullptr) return {Argument::Kind::unknown, arg, {}, i, 1};
  if (equals != std::string_view::npos && !rule->takesValue) {
    return {Argument::Kind::valueNotTaken, rule->name, arg.substr(equals + 1), i, 1};
  }
  if (!rule->takesValue) return {Argument::Kind::option, rule->name, {}, i, 1};
  if (equals != std::string_view::npos) {
    return {Argument::Kind::option, rule->name, arg.substr(equals + 1), i, 1};
  }
  if (i + 1 >= argc) return {Argument::Kind::missingValue, rule->name, {}, i, 1};
  return {Argument::Kind::option, rule->name, argv[i + 1], i, 2};
}

// The option whose letter `arg` ("-h") gives, if any.
const OptionRule* letterOption(std::span<const OptionRule> table, std::string_view arg) {
  // Exactly two characters are wanted, so "-hh" and "-" fail here, and the last test keeps "--"
  // out.
  if (arg.size() != 2 || arg[0] != '-' || arg[1] == '-') return nullptr;
  const auto found = std::find_if(table.begin(), table.end(), [arg](const OptionRule& rule) {
    return rule.letter != 0 && rule.letter == arg[1];
  });
  return found == table.end() ? nullptr : &*found;
}

std::string helpName(const OptionRule& rule) {
  // Four spaces match the width of "-h, ", so the long names line up.
  std::string name = rule.letter != 0 ? std::string{'-', rule.letter} + ", " : "    ";
  name += rule.name;
  if (rule.takesValue) name.append(" ").append(rule.valueName);
  return name;
}

}  // namespace

std::vector<Argument> splitArguments(std::span<const OptionRule> table, int argc,
                                     const char* const* argv) {
  std::vector<Argument> arguments;
  // argc may be 0, and a negative count would become huge as a size_t.
  arguments.reserve(static_cast<std::size_t>(std::max(argc - 1, 0)));  // a long --check list
  bool optionsEnded = false;
  for (int i = 1; i < argc;) {
    const std::string_view arg(argv[i]);
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      ++i;
      continue;
    }
    // A letter whose option takes a value is not accepted here and ends as an operand below.
    if (const OptionRule* rule = optionsEnded ? nullptr : letterOption(table, arg);
        rule != nullptr && !rule->takesValue) {
      arguments.push_back({Argument::Kind::option, rule->name, {}, i, 1});
      ++i;
      continue;
    }
    if (optionsEnded || !arg.starts_with("--")) {
      arguments.push_back({Argument::Kind::operand, {}, arg, i, 1});
      ++i;
      continue;
    }
    arguments.push_back(optionAt(table, argc, argv, i));
    // Steps over 2 entries when the value was a separate argument, so that value is not read again
    // as an argument of its own.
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

std::string optionHelp(std::span<const OptionRule> table) {
  constexpr std::size_t kColumn = 28;  // where the descriptions begin
  std::string help;
  for (const OptionRule& rule : table) {
    std::string line = "  " + helpName(rule);
    // At least two spaces follow the name: a line of 22 characters pads to 28, but one of 27 pads
    // to 29.
    line.resize(std::max(kColumn, line.size() + 2), ' ');
    help += line.append(rule.description).append("\n");
  }
  return help;
}

}  // namespace zonedial
