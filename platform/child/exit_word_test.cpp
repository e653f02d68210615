#include "platform/child/exit_word.h"

#include <gtest/gtest.h>

#include <string>

namespace zonedial::platform {
namespace {

// What the interpreter receives for the typed text ('\n' is Enter, '\b'
// Backspace, '^' an Up arrow), with Ctrl-U shown as '~'.
std::string sent(std::string_view typed) {
  ExitWord word;
  std::string out;
  for (char c : typed) {
    Key key = c == '\n'   ? Key::character(ascii::kEnter)
              : c == '\b' ? Key::character(ascii::kBackspace)
              : c == '^'  ? Key::extended(scan::kUp)
                          : Key::character(static_cast<uint8_t>(c));
    for (Key k : word.translate(key)) {
      if (k.kind == Key::Kind::extended)
        out += '^';
      else if (k.code == ascii::kEnter)
        out += '\n';
      else if (k.code == ascii::kBackspace)
        out += '\b';
      else if (k.code == 0x15)
        out += '~';
      else
        out += static_cast<char>(k.code);
    }
  }
  return out;
}

TEST(ExitWord, AnyCaseOfExitBecomesExit) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  const Case cases[] = {
      {"EXIT\n", "EXIT~exit\n"},         {"Exit\n", "Exit~exit\n"}, {"  EXIT \n", "  EXIT ~exit\n"},
      {"EXITS\b\n", "EXITS\b~exit\n"},   {"exit\n", "exit\n"},    // already what the shell takes
      {"EXIT 3\n", "EXIT 3\n"},                                   // not the word alone
      {"echo EXIT\n", "echo EXIT\n"},    {"^EXIT\n", "^EXIT\n"},  // edited with history: unknown
      {"ls\nEXIT\n", "ls\nEXIT~exit\n"},                          // each line on its own
      {"^\nEXIT\n", "^\nEXIT~exit\n"},  // Enter makes the line known again
  };
  for (const auto& c : cases) EXPECT_EQ(sent(c.typed), c.sent) << c.typed;
}

}  // namespace
}  // namespace zonedial::platform
