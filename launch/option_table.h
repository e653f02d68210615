// The one reader of the programs' command lines. Each program declares its
// options in a table; the reader splits the command line by it, the same
// way for every program: "--name VALUE" and "--name=VALUE" for an option
// that takes a value, "--name" for one that does not, "--" before arguments
// that are no options even when they begin with "--". What the arguments
// mean, and the complaints about them, stay with each program.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace zonedial {

struct OptionSpec {
  std::string_view name;  // with its "--"
  bool takesValue = false;
};

struct Argument {
  enum class Kind {
    option,        // one of the table's: name, and value when it takes one
    operand,       // no option (or after "--"): value
    unknown,       // begins with "--" but is none of the table's: name as typed
    missingValue,  // an option that takes a value came last: name
  };
  Kind kind = Kind::operand;
  std::string_view name;
  std::string_view value;
  int first = 0;  // where it stands in argv, and how many entries it took
  int count = 1;
};

// The arguments argv[1] to argv[argc - 1] by `table`, in their order. An
// option that takes a value takes the next argument whatever it is; "--"
// itself is left out.
std::vector<Argument> splitArguments(std::span<const OptionSpec> table, int argc,
                                     const char* const* argv);

}  // namespace zonedial
