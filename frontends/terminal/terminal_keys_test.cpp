/*
 * Checks how curses input becomes key events, first by calling translateKey() directly and then
 * through a real curses screen for several terminal types. For the second part a fixture opens the
 * screen on a pipe, and typed() writes bytes into it, drains curses and passes each result to
 * translateKey(). The expected events therefore cover the terminal description, the sequences
 * added by addMissingKeySequences() and the translation together. The last test needs no screen
 * and checks which keys are left of pasted text.
 */
#include "frontends/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial::platform {
namespace {

KeyEvent keyEvent(Key k) {
  return {KeyEvent::Kind::key, k};
}

TEST(TerminalKeys, CursesCodesBecomeOldKeyboardKeys) {
  struct Case {
    // Stands for curses' KEY_CODE_YES result: true when the code is a KEY_ constant, false when it
    // is a character.
    bool functionKey;
    uint32_t code;
    KeyEvent expected;
  };
  // Function keys up to F10 count on from 59, so F10 is 59 + 9 = 68, while F11 and F12 have codes
  // of their own. An empty KeyEvent is the answer for input that gives no key, such as a mouse
  // report.
  const Case cases[] = {
      {true, KEY_HOME, keyEvent(Key::extended(scan::kHome))},
      {true, KEY_END, keyEvent(Key::extended(scan::kEnd))},
      {true, KEY_LEFT, keyEvent(Key::extended(scan::kLeft))},
      {true, KEY_RIGHT, keyEvent(Key::extended(scan::kRight))},
      {true, KEY_IC, keyEvent(Key::extended(scan::kInsert))},
      {true, KEY_DC, keyEvent(Key::extended(scan::kDelete))},
      {true, KEY_PPAGE, keyEvent(Key::extended(scan::kPageUp))},
      {true, KEY_NPAGE, keyEvent(Key::extended(scan::kPageDown))},
      {true, static_cast<uint32_t>(KEY_F(1)), keyEvent(Key::extended(59))},
      {true, static_cast<uint32_t>(KEY_F(10)), keyEvent(Key::extended(68))},
      {true, static_cast<uint32_t>(KEY_F(11)), keyEvent(Key::extended(scan::kF11))},
      {true, static_cast<uint32_t>(KEY_F(12)), keyEvent(Key::extended(scan::kF12))},
      {true, KEY_BACKSPACE, keyEvent(Key::character(ascii::kBackspace))},
      {true, KEY_ENTER, keyEvent(Key::keypad(Key::character(ascii::kEnter), 'M'))},
      {true, KEY_RESIZE, {KeyEvent::Kind::resize, {}}},
      {true, KEY_MOUSE, {}},
      {false, '\r', keyEvent(Key::character(ascii::kEnter))},
      {false, '\n', keyEvent(Key::character(ascii::kEnter))},
      {false, 0x7F, keyEvent(Key::character(ascii::kBackspace))},
      {false, 0x08, keyEvent(Key::character(ascii::kBackspace))},
      {false, 0x03, keyEvent(Key::character(ascii::kCtrlC))},
      {false, 0x1B, keyEvent(Key::character(ascii::kEscape))},
      {false, 0x1C, keyEvent(Key::ctrlBackslash())},
      {false, 0x1A, {KeyEvent::Kind::suspend, {}}},
      {false, '5', keyEvent(Key::character('5'))},
      {false, 0xE9, keyEvent(Key::character(0x82))},  // e acute is CP437 130
      {false, 0x20AC, {}},                            // the euro sign has no CP437 byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(translateKey(c.functionKey, c.code), c.expected) << c.functionKey << " " << c.code;
  }
  // The same 0xE9 gave CP437 0x82 in the table above; with false as the third argument it must
  // give no event at all.
  EXPECT_EQ(translateKey(false, 0xE9, false), KeyEvent{}) << "a byte of an unknown code page";
}

// Keys typed in each terminal type, as its description sends them, plus
// the xterm sequences that tmux passes on, read through a real curses screen.
class TerminalKeysByType : public ::testing::TestWithParam<const char*> {
 protected:
  // The screen must exist before the modes are set, as they and addMissingKeySequences() act on
  // the current screen. If newterm() fails, the assertion ends SetUp() early and the test body is
  // skipped, but TearDown() still runs.
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    input_ = fdopen(fds_[0], "r");
    // Curses writes its screen setup here, so no escape sequences mix with the test's own output.
    output_ = std::fopen("/dev/null", "w");
    screen_ = newterm(GetParam(), output_, input_);
    ASSERT_NE(screen_, nullptr) << GetParam();
    set_term(screen_);
    raw();
    noecho();
    keypad(stdscr, TRUE);
    // Makes a read of the empty pipe return ERR at once; without it the loop in typed() would
    // block after the last key.
    nodelay(stdscr, TRUE);
    addMissingKeySequences();
  }
  void TearDown() override {
    // Null when newterm() failed. endwin() still writes to the output stream, so both calls come
    // before the streams are closed.
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(input_);
    std::fclose(output_);
    // Closing input_ has already closed fds_[0], which fdopen() took over; only the write end is
    // left.
    close(fds_[1]);
  }
  // Writes the whole sequence before the first read, so curses finds its bytes together, then
  // collects events until nothing is left.
  std::vector<KeyEvent> typed(const std::string& bytes) {
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::vector<KeyEvent> events;
    wint_t code = 0;
    int status = 0;
    while ((status = wget_wch(stdscr, &code)) != ERR) {
      events.push_back(translateKey(status == KEY_CODE_YES, code));
    }
    return events;
  }
  // Gives an empty string both for a capability the terminal lacks (null) and for a name that is
  // no string capability (-1).
  std::string capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    return value != nullptr && value != reinterpret_cast<char*>(-1) ? value : "";
  }

  int fds_[2] = {-1, -1};
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
};

TEST_P(TerminalKeysByType, EveryKeyArrivesWithItsMeaning) {
  struct Case {
    const char* capability;
    Key expected;
  };
  const Case cases[] = {
      {"khome", Key::extended(scan::kHome)},
      {"kend", Key::extended(scan::kEnd)},
      {"kcub1", Key::extended(scan::kLeft)},
      {"kcuf1", Key::extended(scan::kRight)},
      {"kich1", Key::extended(scan::kInsert)},
      {"kdch1", Key::extended(scan::kDelete)},
      {"kpp", Key::extended(scan::kPageUp)},
      {"knp", Key::extended(scan::kPageDown)},
      {"kf1", Key::extended(59)},
      {"kf5", Key::extended(63)},
      {"kf10", Key::extended(68)},
      {"kf11", Key::extended(scan::kF11)},
      {"kf12", Key::extended(scan::kF12)},
      {"kbs", Key::character(ascii::kBackspace)},
  };
  for (const Case& c : cases) {
    const std::string bytes = capability(c.capability);
    if (bytes.empty()) continue;  // the terminal has no such key
    // Compares the whole list, so a sequence that curses fails to recognise, and hands over as
    // separate characters, fails the test too.
    EXPECT_EQ(typed(bytes), std::vector<KeyEvent>{keyEvent(c.expected)})
        << GetParam() << " " << c.capability;
  }
  // These bytes are sent to every terminal type, whatever its description says about Home, End or
  // Delete.
  const struct {
    std::string bytes;
    Key expected;
  } extra[] = {
      {"\033[1~", Key::extended(scan::kHome)},   {"\033[4~", Key::extended(scan::kEnd)},
      {"\033[3~", Key::extended(scan::kDelete)}, {"\r", Key::character(ascii::kEnter)},
      {"\x03", Key::character(ascii::kCtrlC)},   {"\x1c", Key::ctrlBackslash()},
  };
  for (const auto& e : extra) {
    EXPECT_EQ(typed(e.bytes), std::vector<KeyEvent>{keyEvent(e.expected)}) << GetParam();
  }
}

// In application keypad mode (curses' keypad mode asks for it) the keypad
// types its digits and signs, whatever the description calls its sequences.
TEST_P(TerminalKeysByType, TheKeypadTypesWhatItShows) {
  const struct {
    const char* bytes;
    Key expected;
  } cases[] = {
      {"\033Op", Key::keypad(Key::character('0'), 'p')},
      {"\033Oq", Key::keypad(Key::character('1'), 'q')},  // xterm's kc1
      {"\033Or", Key::keypad(Key::character('2'), 'r')},
      {"\033Ou", Key::keypad(Key::character('5'), 'u')},  // xterm's kb2
      {"\033Ow", Key::keypad(Key::character('7'), 'w')},  // xterm's ka1
      {"\033Oy", Key::keypad(Key::character('9'), 'y')},
      {"\033OM", Key::keypad(Key::character(ascii::kEnter), 'M')},  // kent
      {"\033Ok", Key::keypad(Key::character('+'), 'k')},
      {"\033Om", Key::keypad(Key::character('-'), 'm')},
      {"\033Oj", Key::keypad(Key::character('*'), 'j')},
      {"\033Oo", Key::keypad(Key::character('/'), 'o')},
      {"\033On", Key::keypad(Key::character('.'), 'n')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(typed(c.bytes), std::vector<KeyEvent>{keyEvent(c.expected)})
        << GetParam() << " " << c.bytes + 1;
  }
}

TEST_P(TerminalKeysByType, TheMarksOfABracketedPasteAreNoKeys) {
  const KeyEvent start{KeyEvent::Kind::pasteStart, {}};
  const KeyEvent end{KeyEvent::Kind::pasteEnd, {}};
  // The digits inside the marks must not be typed: of 200, 7 and 201 only the 7 arrives as a key,
  // between the two paste events.
  EXPECT_EQ(typed("\033[200~7\033[201~"),
            (std::vector<KeyEvent>{start, keyEvent(Key::character('7')), end}))
      << GetParam();
}

// Each TEST_P above runs once for each name. The name goes to newterm(), so a machine without that
// terminfo entry fails in SetUp().
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeysByType,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux"));

KeyQueue pasteOf(const std::u32string& text) {
  PastedText pasted;
  for (const char32_t point : text) pasted.add(point, true);
  return pasted.take();
}

KeyQueue typedKeys(std::string_view bytes) {
  KeyQueue keys;
  // The cast keeps bytes above 0x7F positive where char is signed, so "\x82" becomes character
  // 0x82.
  for (const char byte : bytes) keys.push_back(Key::character(static_cast<uint8_t>(byte)));
  return keys;
}

TEST(PastedText, KeepsTheFirstLineAndLittleOfIt) {
  struct Case {
    std::u32string text;
    KeyQueue want;
  };
  // A million characters with no line break: exactly kKeptBytes sevens must remain, and the 0 on
  // the next line must not appear.
  const std::u32string huge(1'000'000, U'7');
  // A text that starts with a line break has an empty first line, so "\r\n241" gives no keys. A
  // character without a CP437 byte is dropped with no substitute: e acute and the euro sign leave
  // only 0x82.
  const Case cases[] = {
      {U"241\n999\n", typedKeys("241")},
      {U"\x03\x1a\x1c"
       U"241",
       typedKeys("241")},  // no Ctrl-C, Ctrl-Z, Ctrl-Break
      {U"\r\n241", {}},
      {U"\u00e9\u20ac", typedKeys("\x82")},
      {huge + U"\n0\n", typedKeys(std::string(PastedText::kKeptBytes, '7'))},
  };
  for (const Case& c : cases) EXPECT_EQ(pasteOf(c.text), c.want) << c.want.size();
}

}  // namespace
}  // namespace zonedial::platform
