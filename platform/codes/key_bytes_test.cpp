/*
 * Checks the bytes produced for keys and pastes against tables of literal expectations. The first
 * test uses the default modes, the second sets modes one at a time and together, and the third
 * covers pasted text. Each row is independent, since the functions under test take the modes as an
 * argument and keep no state.
 */
#include "platform/codes/key_bytes.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

// Runs with all modes off. The rows for kF1 + 4 and kF1 + 5 stand on both sides of the gap in the
// numbering, 15 then 17. Characters 0x82 and 0xDB check the way through UTF-8, giving two and
// three bytes, and extended code 1 stands for a key without a sequence, which must give an empty
// string.
TEST(KeyBytesTest, KeysAsAnXtermSendsThem) {
  struct Case {
    Key key;
    std::string bytes;
  };
  const Case cases[] = {
      {Key::character('a'), "a"},
      {Key::character(ascii::kEnter), "\r"},
      {Key::character(ascii::kBackspace), "\x7f"},
      {Key::character(ascii::kEscape), "\x1b"},
      {Key::character(ascii::kCtrlC), "\x03"},
      {Key::ctrlBreak(), "\x03"},
      {Key::character(0x82), "\xc3\xa9"},
      {Key::character(0xDB), "\xe2\x96\x88"},
      {Key::extended(scan::kUp), "\x1b[A"},
      {Key::extended(scan::kLeft), "\x1b[D"},
      {Key::extended(scan::kHome), "\x1b[H"},
      {Key::extended(scan::kEnd), "\x1b[F"},
      {Key::extended(scan::kDelete), "\x1b[3~"},
      {Key::extended(scan::kPageDown), "\x1b[6~"},
      {Key::extended(scan::kF1), "\x1bOP"},
      {Key::extended(scan::kF1 + 4), "\x1b[15~"},
      {Key::extended(scan::kF1 + 5), "\x1b[17~"},
      {Key::extended(scan::kF1 + 9), "\x1b[21~"},
      {Key::extended(scan::kF12), "\x1b[24~"},
      {Key::extended(1), ""},
  };
  for (const Case& c : cases) {
    // The rows have no names, so kind and code are printed as numbers to tell which one failed.
    EXPECT_EQ(keyBytes(c.key), c.bytes) << int(c.key.kind) << " " << int(c.key.code);
  }
}

// Pairs keys with modes that should change them and with modes that should not, so a mode that
// leaks into another key's bytes shows up as a failed row.
TEST(KeyBytesTest, ModesTheChildSetChangeCursorKeysAndEnter) {
  constexpr KeyModes kPlain{};
  constexpr KeyModes kCursor{.applicationCursor = true};
  constexpr KeyModes kNewline{.newline = true};
  constexpr KeyModes kKeypad{.applicationKeypad = true};
  // With newline and keypad mode both on, keypad Enter must still give ESC O M, which pins the
  // order of the checks in keyBytes.
  constexpr KeyModes kAll{.applicationCursor = true, .newline = true, .applicationKeypad = true};
  // A keypad key carries both what it types and its application letter: this one gives 1 in
  // numeric mode and ESC O q in keypad mode.
  constexpr Key kKeypad1 = Key::keypad(Key::character('1'), 'q');
  constexpr Key kKeypadEnter = Key::keypad(Key::character(ascii::kEnter), 'M');
  // Num Lock off: the keypad's 7 is Home, and says so in numeric mode.
  constexpr Key kKeypadHome = Key::keypad(Key::extended(scan::kHome), 'w');
  struct Case {
    Key key;
    KeyModes modes;
    std::string bytes;
  };
  const Case cases[] = {
      {Key::extended(scan::kUp), kCursor, "\x1bOA"},
      {Key::extended(scan::kDown), kCursor, "\x1bOB"},
      {Key::extended(scan::kRight), kCursor, "\x1bOC"},
      {Key::extended(scan::kLeft), kCursor, "\x1bOD"},
      {Key::extended(scan::kHome), kCursor, "\x1bOH"},
      {Key::extended(scan::kEnd), kCursor, "\x1bOF"},
      {Key::extended(scan::kDown), kNewline, "\x1b[B"},
      // Keys that are no cursor keys keep their one form.
      {Key::extended(scan::kPageUp), kCursor, "\x1b[5~"},
      {Key::extended(scan::kInsert), kCursor, "\x1b[2~"},
      {Key::extended(scan::kF1), kCursor, "\x1bOP"},
      {Key::character(ascii::kEnter), kNewline, "\r\n"},
      {Key::character(ascii::kEnter), kCursor, "\r"},
      {Key::character('j'), kNewline, "j"},
      // Ctrl-\ is the quit character, whatever stands for Ctrl-Break.
      {Key::ctrlBackslash(), kPlain, "\x1c"},
      {Key::ctrlBreak(), kPlain, "\x03"},
      // The keypad: its application form only in keypad mode, else what it types.
      {kKeypad1, kPlain, "1"},
      {kKeypad1, kCursor, "1"},
      {kKeypad1, kKeypad, "\x1bOq"},
      {kKeypadEnter, kPlain, "\r"},
      {kKeypadEnter, kNewline, "\r\n"},
      {kKeypadEnter, kKeypad, "\x1bOM"},
      {kKeypadEnter, kAll, "\x1bOM"},
      {kKeypadHome, kPlain, "\x1b[H"},
      {kKeypadHome, kCursor, "\x1bOH"},
      {kKeypadHome, kKeypad, "\x1bOw"},
      {Key::keypad(Key::character('+'), 'k'), kKeypad, "\x1bOk"},
      // Keys off the keypad are untouched by keypad mode.
      {Key::character('1'), kKeypad, "1"},
      {Key::character(ascii::kEnter), kKeypad, "\r"},
      {Key::extended(scan::kUp), kKeypad, "\x1b[A"},
      {Key::paste(), kAll, ""},
  };
  for (const Case& c : cases) {
    // The modes are printed too, because the same key appears in several rows and its code alone
    // would not identify one.
    EXPECT_EQ(keyBytes(c.key, c.modes), c.bytes)
        << int(c.key.kind) << " " << int(c.key.code) << " cursor " << c.modes.applicationCursor
        << " newline " << c.modes.newline << " keypad " << c.modes.applicationKeypad;
  }
}

// Covers line ends, the marks around the text, and end marks inside it. Line ends of all three
// kinds in one text, LF, CR LF and CR, must each come out as a single CR.
TEST(KeyBytesTest, APasteAsTheChildGetsIt) {
  constexpr KeyModes kPlain{};
  constexpr KeyModes kBracketed{.bracketedPaste = true};
  // The marks are spelled out again here, so a change to the constants in the implementation fails
  // the test. Being std::string, they can be joined to literals with +.
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  struct Case {
    std::string text;
    KeyModes modes;
    std::string bytes;
  };
  // A start mark within the text is kept, and so is an end mark that lacks its final ~, even with
  // the real closing mark right after it. Two end marks in a row vanish in plain mode too, leaving
  // nothing.
  const Case cases[] = {
      {"ls", kPlain, "ls"},
      {"ls", kBracketed, start + "ls" + end},
      {"", kBracketed, start + end},
      {"a\nb\r\nc\rd\n", kPlain, "a\rb\rc\rd\r"},
      {"a\nb", kBracketed, start + "a\rb" + end},
      {"\t\x03\xc3\xa9", kPlain, "\t\x03\xc3\xa9"},  // as it is: the child asked for none
      // The end mark cannot end the bracket early, nor one made by taking one out.
      {"a" + end + "rm -rf x\n", kBracketed, start + "arm -rf x\r" + end},
      {"\x1b[20" + end + "1~x", kBracketed, start + "x" + end},
      {end + end, kPlain, ""},
      {start + "x", kBracketed, start + start + "x" + end},
      {"\x1b[201", kBracketed, start + "\x1b[201" + end},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pasteBytes(c.text, c.modes), c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace zonedial::platform
