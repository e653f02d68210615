/*
 * Checks parseSetupCommand with tables of argument lists: values that lead to writing, the exact
 * wording of refusals, and the actions that need no settings. Each case lists only what follows
 * the program name, which parse puts in front. The expected complaints hold the full lists of
 * codes, so a change to the choices or their order shows up here.
 */
#include "setup/setup_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace zonedial::setup {
namespace {

// Takes the list by value, so the insertion leaves the case alone. The array has no closing null
// pointer as main's has; argc alone marks its end.
SetupCommand parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zonedial-setup");
  return parseSetupCommand(static_cast<int>(args.size()), args.data());
}

TEST(SetupOptionsTest, ValuesAreTakenInEitherCaseAndWrittenInCapitals) {
  struct Case {
    std::vector<const char*> args;
    Settings settings;
  };
  // Covers both orders of the options, both ways to attach a value, and an interface name, which
  // does not turn writing into a dialogue.
  const Case cases[] = {
      {{"--display", "C", "--home", "SA"}, {"C", "SA"}},
      {{"--home", "yl", "--display", "e"}, {"E", "YL"}},
      {{"--display=E", "--home=bp"}, {"E", "BP"}},
      {{"--interface", "headless", "--display", "C", "--home", "S"}, {"C", "S"}},
      {{"--interface", "window", "--display", "C", "--home", "S"}, {"C", "S"}},
      {{"--interface", "teletype", "--display", "E", "--home", "S"}, {"E", "S"}},
  };
  for (const Case& c : cases) {
    const SetupCommand command = parse(c.args);
    EXPECT_EQ(command.action, SetupCommand::Action::write) << command.complaint;
    EXPECT_EQ(command.settings, c.settings);
  }
}

TEST(SetupOptionsTest, RefusalsSayWhatIsWrong) {
  const std::string longValue(5000, 'v');
  const char* const kLong = longValue.c_str();
  // A cut value shows 40 characters between its quotes: the first 39 and an ellipsis.
  const std::string kLongShown = std::string(39, 'v') + "\u2026";
  struct Case {
    std::vector<const char*> args;
    std::string complaint;
  };
  const Case cases[] = {
      {{"--display", "X", "--home", "SA"}, "unknown display type 'X' (one of: C E)"},
      {{"--display", "C", "--home", "ZZ"},
       "unknown home area 'ZZ' (one of: A B BP C F GG I NB O P SA S T YL)"},
      {{"--display", "C"}, "--display and --home go together"},
      {{"--home", "SA"}, "--display and --home go together"},
      {{"--display"}, "--display needs a value"},
      {{"--colour"}, "unknown argument '--colour'"},
      {{"SA"}, "unknown argument 'SA'"},
      {{"--interface", "gui"}, "unknown interface 'gui'"},
      {{"--display", "", "--home", "SA"}, "unknown display type '' (one of: C E)"},
      // Long values are quoted back cut.
      {{"--display", kLong, "--home", "SA"},
       "unknown display type '" + kLongShown + "' (one of: C E)"},
      {{"--display", "C", "--home", kLong},
       "unknown home area '" + kLongShown + "' (one of: A B BP C F GG I NB O P SA S T YL)"},
      {{kLong}, "unknown argument '" + kLongShown + "'"},
      {{"--interface", kLong}, "unknown interface '" + kLongShown + "'"},
  };
  for (const Case& c : cases) {
    const SetupCommand command = parse(c.args);
    EXPECT_EQ(command.action, SetupCommand::Action::refuse) << c.complaint;
    EXPECT_EQ(command.complaint, c.complaint);
  }
}

// Help and version win over faults not yet reached: --bogus comes after --version, and X is not
// checked before --help is seen.
TEST(SetupOptionsTest, OtherActions) {
  EXPECT_EQ(parse({}).action, SetupCommand::Action::dialogue);
  EXPECT_EQ(parse({"--interface=terminal"}).interface, "terminal");
  EXPECT_EQ(parse({"--interface=terminal"}).action, SetupCommand::Action::dialogue);
  EXPECT_EQ(parse({"--version", "--bogus"}).action, SetupCommand::Action::version);
  EXPECT_EQ(parse({"--display", "X", "--help"}).action, SetupCommand::Action::help);
}

}  // namespace
}  // namespace zonedial::setup
