#include "launch/option_table.h"

#include <algorithm>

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
  if (spec == nullptr || (equals != std::string_view::npos && !spec->takesValue)) {
    return {Argument::Kind::unknown, arg, {}, i, 1};
  }
  if (!spec->takesValue) return {Argument::Kind::option, spec->name, {}, i, 1};
  if (equals != std::string_view::npos) {
    return {Argument::Kind::option, spec->name, arg.substr(equals + 1), i, 1};
  }
  if (i + 1 >= argc) return {Argument::Kind::missingValue, spec->name, {}, i, 1};
  return {Argument::Kind::option, spec->name, argv[i + 1], i, 2};
}

}  // namespace

std::vector<Argument> splitArguments(std::span<const OptionSpec> table, int argc,
                                     const char* const* argv) {
  std::vector<Argument> arguments;
  bool optionsEnded = false;
  for (int i = 1; i < argc;) {
    const std::string_view arg(argv[i]);
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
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

}  // namespace zonedial
