// The one reader of the programs' command lines. Each program declares its
// options in a table; the reader splits the command line by it, the same
// way for every program: "--name VALUE" and "--name=VALUE" for an option
// that takes a value, "--name" (or its letter, "-h") for one that does not,
// "--" before arguments that are no options even when they begin with "--".
// The same table gives --help its list of options, so the two never differ.
// What the arguments mean stays with each program; the complaints about a
// line the table cannot split are these, the same for every program.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial {

struct OptionRule {
  std::string_view name;  // with its "--"
  bool takesValue = false;
  std::string_view valueName;    // for --help: "DIR"
  std::string_view description;  // for --help: one line, what the option does
  char letter = 0;               // its one-letter form ("-h"), if any
};

struct Argument {
  enum class Kind {
    option,         // one of the table's: name, and value when it takes one
    operand,        // no option (or after "--"): value
    unknown,        // begins with "--" but is none of the table's: name as typed
    missingValue,   // an option that takes a value came last: name
    valueNotTaken,  // "--name=VALUE" for an option that takes none: name, value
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
std::vector<Argument> splitArguments(std::span<const OptionRule> table, int argc,
                                     const char* const* argv);

// The complaint about an unknown, missingValue or valueNotTaken argument,
// its name quoted as platform/codes/message_value shows values; empty for
// the other kinds.
std::string splitComplaint(const Argument& arg);

// The table as --help lists it: "  -h, --help        DESCRIPTION", one line
// each, the descriptions in one column.
std::string optionHelp(std::span<const OptionRule> table);

}  // namespace zonedial
