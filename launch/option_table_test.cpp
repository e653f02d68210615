/*
 * Checks the splitting, the complaints and the help text against one small table. The split helper
 * puts a program name in front, runs splitArguments and renders each result as one string, so a
 * case compares kind, name, value and position at once.
 */
#include "launch/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonedial {
namespace {

// One option takes a value and has no letter, the other has a letter and takes no value, so both
// sides of takesValue are reached.
constexpr OptionRule kTable[] = {
    {"--interface", true, "NAME", "the front-end"},
    {"--help", false, {}, "this help", 'h'},
};

// Each argument as KIND:NAME=VALUE@FIRST+COUNT, so a case reads as one line.
std::vector<std::string> split(std::vector<const char*> args) {
  // splitArguments skips argv[0], so the first argument of a case has index 1.
  args.insert(args.begin(), "program");
  std::vector<std::string> shown;
  for (const Argument& arg : splitArguments(kTable, static_cast<int>(args.size()), args.data())) {
    // Indexed by the enumerator's number, so the order must stay that of Argument::Kind.
    static constexpr const char* kKinds[] = {"option", "operand", "unknown", "missing", "novalue"};
    shown.push_back(std::string(kKinds[static_cast<int>(arg.kind)]) + ":" + std::string(arg.name) +
                    "=" + std::string(arg.value) + "@" + std::to_string(arg.first) + "+" +
                    std::to_string(arg.count));
  }
  return shown;
}

TEST(SplitArguments, EveryFormOfEveryOption) {
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> expected;
  };
  // Read "option:--interface=window@1+2" as starting at argv[1] and taking two entries; with "="
  // the count is 1. In the rows with "--" the index jumps past it, because it yields no argument
  // but still fills a place.
  const Case cases[] = {
      {{}, {}},
      {{"--interface", "window"}, {"option:--interface=window@1+2"}},
      {{"--interface=window"}, {"option:--interface=window@1+1"}},
      {{"--interface="}, {"option:--interface=@1+1"}},
      {{"--interface"}, {"missing:--interface=@1+1"}},
      // The value is the next argument, whatever it is.
      {{"--interface", "--help"}, {"option:--interface=--help@1+2"}},
      {{"--help"}, {"option:--help=@1+1"}},
      {{"--help=yes"}, {"novalue:--help=yes@1+1"}},
      {{"--colour", "C"}, {"unknown:--colour=@1+1", "operand:=C@2+1"}},
      {{"-h", "SA"}, {"option:--help=@1+1", "operand:=SA@2+1"}},
      // Only a letter the table names; one that takes no value.
      {{"-x", "-hh", "-"}, {"operand:=-x@1+1", "operand:=-hh@2+1", "operand:=-@3+1"}},
      {{"--", "-h"}, {"operand:=-h@2+1"}},
      // After "--" nothing is an option, a second "--" neither.
      {{"--", "--help", "--"}, {"operand:=--help@2+1", "operand:=--@3+1"}},
      {{"--help", "--", "x"}, {"option:--help=@1+1", "operand:=x@3+1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split(c.args), c.expected) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

// Every complaint quotes what was typed, escaped, so a terminal shows it.
TEST(SplitArguments, ComplaintsQuoteTheArgument) {
  const auto complaint = [](const char* arg) {
    const char* args[] = {"program", arg};
    // front() refers into a temporary vector that lives until the end of this statement, and
    // splitComplaint returns a string of its own.
    return splitComplaint(splitArguments(kTable, 2, args).front());
  };
  EXPECT_EQ(complaint("--colour "), "unknown argument '--colour '");
  EXPECT_EQ(complaint("--\x1b[2J"), "unknown argument '--\\x1b[2J'");
  EXPECT_EQ(complaint("--interface"), "option '--interface' needs a value");
  EXPECT_EQ(complaint("--help=1"), "option '--help' takes no value (given '1')");
  EXPECT_EQ(complaint("--interface=x"), "");
}

TEST(OptionHelp, OneLineEachInOneColumn) {
  // Lines of 22 and 12 characters both pad to 28 before the description.
  EXPECT_EQ(optionHelp(kTable),
            "      --interface NAME      the front-end\n"
            "  -h, --help                this help\n");
}

}  // namespace
}  // namespace zonedial
