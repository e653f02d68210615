// The help text through the headless interface: both parts row by row, the
// waits that any key ends, and the menu drawn again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options/expect_rows.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {
namespace {

const std::vector<std::string> kHelp = {
    "                           Zonedial Help",
    "",
    "Zonedial is a fairly simple and self-explanatory program. After",
    "the Title Page, you will be asked to enter a dialing prefix. The",
    "prefix of a phone number is the first three digits (not including the",
    "area code). So if you wanted to check the phone number 555-9999, then",
    "you would enter 555 as your prefix. Also available on this screen is",
    "the option to quit (press 0) and the choice to view the extra options",
    "that Zonedial offers (press 99).",
    "",
    "The extra options are as follows:",
    "",
    "  Notepad: This is a line editor that will allow you to write and",
    "           read ASCII text messages. It is a self-explanatory program,",
    "           and is completely menu-driven.",
    "",
    "Press any key to continue...",
    "",
    "  Shell to DOS: This option TEMPORARILY exits you from Zonedial,",
    "  into DOS. Zonedial is, however, retained in memory during the",
    "  shell, and you thus may not be able to execute programs that require",
    "  large amounts of RAM (Random Access Memory). Please note that is",
    "  NOT to be used for permanent exiting. The Quit option should be used",
    "  for that.",
    "",
    "  Other than that, the options are pretty much self-explanatory. The",
    "  quit option obviously ends your Zonedial session, and the",
    "  Return to Zonedial option takes you back to the original option",
    "  screen which asks you for the dialing prefix.",
    "",
    "",
    "Press any key to return to Zonedial...",
};

struct KeyPair {
  std::string first;
  std::string second;
};

TEST(Help, TwoPartsEachEndedByAnyKeyThenTheMenuAgain) {
  const std::vector<KeyPair> keyPairs = {
      {"x", "\n"},
      {"\x1b[A", "\x1b[24~"},  // extended keys: Up, F12
      {" ", "\x1bOP"},         // F1
  };
  for (const auto& keys : keyPairs) {
    WorkDir dir;
    dir.writeSettings();
    RunOptions options;
    options.attributes = true;
    const auto run =
        runBuiltProgram(dir, std::string(kToOptions) + "H\n" + keys.first + keys.second, options);
    const auto* first = run.find("Zonedial Help");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->event, "key");
    expectRows(*first, 1, {kHelp.begin(), kHelp.begin() + 17}, true);
    EXPECT_EQ(first->cursorRow, 18);
    EXPECT_EQ(first->cursorColumn, 1);
    EXPECT_EQ(first->colours(1, 28), "f8");  // the menu's colours: help sets none

    // The second part scrolls the first up: lines 10 to 32 on rows 1 to 23.
    const auto* second = nextAfter(run, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->event, "key");
    expectRows(*second, 1, {kHelp.begin() + 9, kHelp.end()}, true);
    EXPECT_EQ(second->cursorRow, 24);

    // The key of each wait is taken: the menu's prompt is not answered by it.
    const auto* menu = nextAfter(run, second);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->event, "input");
    EXPECT_EQ(menu->row(1), "                                    Options");
    EXPECT_EQ(menu->row(15), "What do you want to do?");
    EXPECT_EQ(menu->row(16), "");
  }
}

}  // namespace
}  // namespace zonedial::e2e
