/*
 * Checks how the command line, the environment and the terminal's name settle which interface runs
 * and with what console settings. Each test walks a table of cases and hands every row to one
 * function. Variables come in as plain pointers or through a small lookup lambda, and a null
 * pointer stands for an unset one, so no test has to change the process's own environment.
 * Together the tables fix the precedence between the sources, the exact wording of complaints and
 * the limits at which a value stops being accepted.
 */
#include "launch/session_options.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zonedial {
namespace {

// Puts the program's name in front, because parseCommandLine expects a line as main gets it. The
// vector comes by value, so the insertion leaves the caller's case untouched. No null pointer ends
// the array: argc alone bounds it.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zonedial");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

// Both spellings of a value, "--interface NAME" and "--interface=NAME", must give the same result.
// A flag that is handed a value, an unknown name and a bare word are refused, not skipped.
TEST(CommandLine, Cases) {
  using A = CommandLine::Action;
  // The table keeps only pointers into this string, so it has to be declared before the table and
  // outlive it.
  const std::string longArgument(5000, 'x');
  struct Case {
    std::vector<const char*> args;
    A action;
    std::optional<Interface> interface;
  };
  const std::vector<Case> cases = {
      {{}, A::run, std::nullopt},
      {{"--interface", "headless"}, A::run, Interface::headless},
      {{"--interface=terminal"}, A::run, Interface::terminal},
      {{"--interface", "window"}, A::run, Interface::window},
      {{"--interface=teletype"}, A::run, Interface::teletype},
      {{"--interface", "gui"}, A::refuse, std::nullopt},
      {{"--interface"}, A::refuse, std::nullopt},
      {{"--help"}, A::help, std::nullopt},
      {{"--interface", "headless", "--version"}, A::version, std::nullopt},
      {{"-h"}, A::help, std::nullopt},
      {{"--terminal-report"}, A::terminalReport, std::nullopt},
      {{"--terminal-report=yes"}, A::refuse, std::nullopt},
      {{"Graphics.zd2"}, A::refuse, std::nullopt},
      {{longArgument.c_str()}, A::refuse, std::nullopt},
      {{"--interface", longArgument.c_str()}, A::refuse, std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << (c.args.empty() ? "(none)" : c.args[0]);
    // The interface is compared only for a run. In the other rows nullopt is a filler:
    // "--interface headless --version" expects the version action and says nothing about the
    // interface parsed before it.
    if (c.action == A::run) {
      EXPECT_EQ(line.interface, c.interface);
    }
    if (c.action == A::refuse) {
      EXPECT_FALSE(line.complaint.empty());
      // The bound covers the fixed wording plus the quoted part, so a 5000-character argument must
      // be cut both as a bare word and as the value of --interface.
      EXPECT_LT(line.complaint.size(), 100U) << "a long value is quoted back cut";
    }
  }
}

// A name given in the environment holds even without terminals: "terminal" with both flags false
// still gives the terminal. An unknown name such as "bogus" counts as unset here, so the row falls
// through to the default for its flags.
TEST(ChooseInterface, OptionThenEnvironmentThenTerminals) {
  struct Case {
    std::optional<Interface> option;
    const char* environment;
    bool onTerminals;
    // This flag concerns the output alone and is weighed before onTerminals, which is why false
    // with true gives the teletype and not headless. It changes only the default: an option or a
    // valid variable still wins over it.
    bool dumbOutput;
    Interface expected;
  };
  const std::vector<Case> cases = {
      {Interface::headless, "terminal", true, false, Interface::headless},
      {std::nullopt, "headless", true, false, Interface::headless},
      {std::nullopt, "window", false, false, Interface::window},
      {std::nullopt, "terminal", false, false, Interface::terminal},
      {std::nullopt, "bogus", true, false, Interface::terminal},
      {std::nullopt, nullptr, true, false, Interface::terminal},
      {std::nullopt, nullptr, false, false, Interface::headless},
      // A dumb terminal on the output: lines, whatever the input is.
      {std::nullopt, nullptr, true, true, Interface::teletype},
      {std::nullopt, nullptr, false, true, Interface::teletype},
      {std::nullopt, "terminal", true, true, Interface::terminal},
      {Interface::headless, nullptr, true, true, Interface::headless},
      {std::nullopt, "teletype", false, false, Interface::teletype},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseInterface(c.option, c.environment, c.onTerminals, c.dumbOutput), c.expected)
        << (c.environment ? c.environment : "(unset)") << " terminals=" << c.onTerminals
        << " dumb=" << c.dumbOutput;
  }
}

// Only the terminal interface looks at TERM; a dumb one is drawn as a vt100.
TEST(ChooseUsableInterface, AnUnknownTermFallsBackUnlessTheTerminalWasAskedFor) {
  // Stands in for the terminal database with xterm as its one entry. "dumb" is therefore unknown
  // to it as well, yet the rows with "dumb" expect neither a note nor a failure. The pointer must
  // not be null, since a string_view is built from it.
  const auto known = [](const char* term) { return std::string_view(term) == "xterm"; };
  // The common start of both notes. The ending tells the outcomes apart: a fallback names the
  // teletype, a failure says the terminal interface cannot be used.
  const std::string note = "TERM=garbage is not a terminal description here; ";
  struct Case {
    std::optional<Interface> option;
    const char* environment;
    const char* term;
    Interface expected;
    std::string note;
    bool failed;
  };
  const std::vector<Case> cases = {
      {std::nullopt, nullptr, "xterm", Interface::terminal, "", false},
      {std::nullopt, nullptr, "dumb", Interface::teletype, "", false},
      {std::nullopt, nullptr, "garbage", Interface::teletype, note + "using the teletype interface",
       false},
      {std::nullopt, "bogus", "garbage", Interface::teletype, note + "using the teletype interface",
       false},
      {Interface::terminal, nullptr, "garbage", Interface::terminal,
       note + "the terminal interface cannot be used", true},
      {std::nullopt, "terminal", "garbage", Interface::terminal,
       note + "the terminal interface cannot be used", true},
      {Interface::terminal, nullptr, "dumb", Interface::terminal, "", false},
      {Interface::headless, nullptr, "garbage", Interface::headless, "", false},
      {std::nullopt, "window", "garbage", Interface::window, "", false},
  };
  for (const Case& c : cases) {
    // Both flags are true, so the default would be the terminal and only TERM can turn a row away
    // from it.
    const InterfaceChoice choice =
        chooseUsableInterface(c.option, c.environment, true, true, c.term, known);
    EXPECT_EQ(choice.interface, c.expected) << c.term;
    EXPECT_EQ(choice.note, c.note) << c.term;
    EXPECT_EQ(choice.failed, c.failed) << c.term;
  }
}

// The whole name has to match: "dumb-emacs" begins with "dumb" but is not treated as dumb. Unset
// and empty give the same answer.
TEST(DumbTerminal, TermValues) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {nullptr, true},       {"", true},       {"dumb", true}, {"xterm", false}, {"vt100", false},
      {"dumb-emacs", false}, {"linux", false},
  };
  for (const auto& [term, dumb] : cases) {
    EXPECT_EQ(dumbTerminal(term), dumb) << (term ? term : "(unset)");
  }
}

// A value that is set must be understood; an empty one counts as unset.
TEST(EnvironmentComplaint, NamesTheVariableAndItsValue) {
  // The long number consists of digits only, yet it is expected to be called not a whole number,
  // just like the row of twenty nines, which exceeds 64 bits. A value that fits, such as
  // 1000000000000000, gets the complaint about the limit instead.
  const std::string longValue(5000, 'v'), longNumber(5000, '9');
  const char* const kLong = longValue.c_str();
  const char* const kLongNumber = longNumber.c_str();
  // A cut value shows its first 39 characters and one ellipsis, 40 characters in all.
  const std::string kLongShown = std::string(39, 'v') + "\u2026";
  const std::string kLongNumberShown = std::string(39, '9') + "\u2026";
  struct Case {
    const char* interface;
    const char* count;
    std::string complaint;
  };
  // The limit is inclusive: 1000000 passes and 1000001 does not. When both variables are wrong,
  // only the interface is reported.
  const std::vector<Case> cases = {
      {nullptr, nullptr, ""},
      {"headless", "0", ""},
      {"window", "1200", ""},
      {"terminal", "007", ""},
      {"", "", ""},
      {"bogus", nullptr, "unknown interface 'bogus' in ZONEDIAL_INTERFACE"},
      {"Headless", nullptr, "unknown interface 'Headless' in ZONEDIAL_INTERFACE"},
      {" headless", nullptr, "unknown interface ' headless' in ZONEDIAL_INTERFACE"},
      {nullptr, "-3", "ZONEDIAL_COUNT_US '-3' is not a whole number of microseconds"},
      {nullptr, "12x", "ZONEDIAL_COUNT_US '12x' is not a whole number of microseconds"},
      {nullptr, "+5", "ZONEDIAL_COUNT_US '+5' is not a whole number of microseconds"},
      {nullptr, " 5", "ZONEDIAL_COUNT_US ' 5' is not a whole number of microseconds"},
      {nullptr, "1.5", "ZONEDIAL_COUNT_US '1.5' is not a whole number of microseconds"},
      {nullptr, "99999999999999999999",
       "ZONEDIAL_COUNT_US '99999999999999999999' is not a whole number of microseconds"},
      {nullptr, "1000000", ""},
      {nullptr, "1000001", "ZONEDIAL_COUNT_US '1000001' is more than 1000000 microseconds"},
      {nullptr, "1000000000000000",
       "ZONEDIAL_COUNT_US '1000000000000000' is more than 1000000 microseconds"},
      {"bogus", "12x", "unknown interface 'bogus' in ZONEDIAL_INTERFACE"},
      // Long values are quoted back cut.
      {kLong, nullptr, "unknown interface '" + kLongShown + "' in ZONEDIAL_INTERFACE"},
      {nullptr, kLong,
       "ZONEDIAL_COUNT_US '" + kLongShown + "' is not a whole number of microseconds"},
      {nullptr, kLongNumber,
       "ZONEDIAL_COUNT_US '" + kLongNumberShown + "' is not a whole number of microseconds"},
  };
  for (const Case& c : cases) {
    // Taking a string_view makes == compare the text of the names. With two char pointers it would
    // compare addresses.
    auto lookup = [&](std::string_view name) -> const char* {
      return name == "ZONEDIAL_INTERFACE" ? c.interface : name == "ZONEDIAL_COUNT_US" ? c.count : nullptr;
    };
    EXPECT_EQ(environmentComplaint(lookup), c.complaint)
        << (c.interface ? c.interface : "(unset)") << " " << (c.count ? c.count : "(unset)");
  }
}

// A value that cannot be used gives the default and is not clamped: 1000000000000000 yields 1000,
// not 1000000. Zero is a real setting and stays 0. An empty COMSPEC is passed over in favour of
// SHELL.
TEST(ConsoleSettingsFromEnvironment, Cases) {
  struct Case {
    std::map<std::string, std::string> environment;
    long count;
    std::string interpreter;
  };
  const std::vector<Case> cases = {
      {{}, 1000, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "0"}}, 0, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "1200"}}, 1200, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "-3"}}, 1000, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "12x"}}, 1000, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "1000000"}}, 1000000, "/bin/sh"},
      {{{"ZONEDIAL_COUNT_US", "1000000000000000"}}, 1000, "/bin/sh"},
      {{{"SHELL", "/bin/bash"}}, 1000, "/bin/bash"},
      {{{"SHELL", "/bin/bash"}, {"COMSPEC", "/bin/dash"}}, 1000, "/bin/dash"},
      {{{"SHELL", "/bin/bash"}, {"COMSPEC", ""}}, 1000, "/bin/bash"},
  };
  for (const Case& c : cases) {
    // The returned pointer refers to text inside the case's own map, which is const and outlives
    // the call.
    auto lookup = [&](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    const ConsoleSettings settings = consoleSettings(lookup, "/opt/zd/bin/zonedial");
    EXPECT_EQ(settings.countMicroseconds, c.count);
    EXPECT_EQ(settings.interpreter, c.interpreter);
    // Expected to be the same in every row, as it follows from the executable's path and not from
    // the environment.
    EXPECT_EQ(settings.setupProgram, "/opt/zd/bin/zonedial-setup");
  }
}

}  // namespace
}  // namespace zonedial
