/*
 * Translates curses codes and characters into key events, teaches curses the sequences this relies
 * on and gathers pasted text. addMissingKeySequences() binds the paste marks and keypad letters to
 * codes above KEY_MAX; translateKey() later sends those codes and the KEY_* values to
 * functionKeyEvent(), and plain characters to characterEvent(). The translation keeps no state,
 * while PastedText holds its text from add() until take().
 */
#include "frontends/terminal/terminal_keys.h"

#include <curses.h>

#include <array>
#include <optional>

#include "platform/codes/cp437.h"
#include "platform/codes/keypad_keys.h"
#include "platform/codes/paste_keys.h"

namespace zonedial::platform {
namespace {

// Key codes of our own, beyond curses' KEY_MAX, for the paste marks.
constexpr int kPasteStartCode = KEY_MAX + 1;
constexpr int kPasteEndCode = KEY_MAX + 2;
// And for the keypad's application sequences, one per letter of kKeypadLetters.
constexpr int kKeypadFirstCode = KEY_MAX + 3;
// The string's terminating null is not a letter, hence the - 1.
constexpr int kKeypadCodes = sizeof kKeypadLetters - 1;

KeyEvent key(Key k) {
  return {KeyEvent::Kind::key, k};
}

// F1 to F10 are mapped by offset, so F3 gives scan::kF1 + 2; F11 and F12 have cases of their own.
// No value means the code has no scan code here, and functionKeyEvent() goes on to try the keypad
// range.
std::optional<uint8_t> scanCode(uint32_t code) {
  if (code >= static_cast<uint32_t>(KEY_F(1)) && code <= static_cast<uint32_t>(KEY_F(10))) {
    return static_cast<uint8_t>(scan::kF1 + (code - KEY_F(1)));
  }
  switch (code) {
    case KEY_F(11):
      return scan::kF11;
    case KEY_F(12):
      return scan::kF12;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return scan::kHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
    case KEY_LL:
      return scan::kEnd;
    case KEY_UP:
      return scan::kUp;
    case KEY_DOWN:
      return scan::kDown;
    case KEY_LEFT:
      return scan::kLeft;
    case KEY_RIGHT:
      return scan::kRight;
    case KEY_PPAGE:
    case KEY_A3:
      return scan::kPageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return scan::kPageDown;
    case KEY_IC:
      return scan::kInsert;
    case KEY_DC:
      return scan::kDelete;
    default:
      return std::nullopt;
  }
}

// A code that none of the steps knows yields an event of kind none, which types nothing. The
// dereferences rely on keypadKey() having an entry for 'M' and for each letter of kKeypadLetters.
KeyEvent functionKeyEvent(uint32_t code) {
  switch (code) {
    case KEY_RESIZE:
      return {KeyEvent::Kind::resize, {}};
    case KEY_ENTER:
      return key(*keypadKey('M'));
    case KEY_BACKSPACE:
      return key(Key::character(ascii::kBackspace));
    case KEY_BREAK:
      return key(Key::ctrlBreak());
    case kPasteStartCode:
      return {KeyEvent::Kind::pasteStart, {}};
    case kPasteEndCode:
      return {KeyEvent::Kind::pasteEnd, {}};
    default:
      break;
  }
  if (const auto scan = scanCode(code)) return key(Key::extended(*scan));
  if (code >= static_cast<uint32_t>(kKeypadFirstCode) &&
      code < static_cast<uint32_t>(kKeypadFirstCode + kKeypadCodes)) {
    // Undoes the numbering of addMissingKeySequences(): kKeypadFirstCode + 2 is the third letter.
    return key(*keypadKey(kKeypadLetters[code - kKeypadFirstCode]));
  }
  return {};
}

// The bytes with a meaning of their own must be matched before the general test below 0x80, which
// would pass Ctrl-Z or 0x7F on as an ordinary character. Other control bytes, such as Escape, do
// pass as they are.
KeyEvent characterEvent(uint32_t code, bool utf8) {
  switch (code) {
    case '\r':
    case '\n':
      return key(Key::character(ascii::kEnter));
    case 0x08:
    case 0x7F:
      return key(Key::character(ascii::kBackspace));
    case kCtrlBreakByte:
      return key(Key::ctrlBackslash());
    case kSuspendByte:
      return {KeyEvent::Kind::suspend, {}};
    default:
      break;
  }
  if (code < 0x80) return key(Key::character(static_cast<uint8_t>(code)));
  if (!utf8) return {};
  // A character code page 437 has, such as é (U+00E9, byte 0x82), is typed as its byte; one it
  // lacks types nothing.
  if (const auto byte = unicodeToCp437(static_cast<char32_t>(code))) {
    return key(Key::character(*byte));
  }
  return {};
}

struct Sequence {
  const char* bytes;
  int code;
};

}  // namespace

KeyEvent translateKey(bool functionKey, uint32_t code, bool utf8) {
  return functionKey ? functionKeyEvent(code) : characterEvent(code, utf8);
}

void addMissingKeySequences() {
  static const std::array<Sequence, 40> kSequences = {{
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},    {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OF", KEY_END},     {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
      {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},   {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},
  }};
  for (const Sequence& s : kSequences) {
    // key_defined gives 0 only for a free string. A positive result is a key already bound to it
    // and -1 a conflict with longer sequences, and both are left alone.
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.code);
  }
  if (key_defined("\033[[E") == 0) define_key("\033[[E", KEY_F(5));
  // The keypad's sequences are ours even where the description names some
  // (kc1, kent...): they are the keypad's digits, not the keys it stands for
  // with Num Lock off, and a child program needs to know them as keypad keys.
  for (int i = 0; i < kKeypadCodes; ++i) {
    const char sequence[] = {'\033', 'O', kKeypadLetters[i], '\0'};
    // The code carries the letter's index, which functionKeyEvent() turns back into the letter.
    define_key(sequence, kKeypadFirstCode + i);
  }
  define_key("\033[200~", kPasteStartCode);
  define_key("\033[201~", kPasteEndCode);
}

void PastedText::add(uint32_t code, bool utf8) {
  if (lineEnded_) return;
  if (code == '\r' || code == '\n') {
    lineEnded_ = true;  // the rest is not typed (pasteKeys)
    return;
  }
  // Control characters type nothing; they are not kept either.
  if (code < 0x20 || code == 0x7F || (!utf8 && code >= 0x80)) return;
  // The size is tested before the character is added, so the last one is kept whole: at 4095 bytes
  // a three-byte character brings the text to 4098.
  if (text_.size() < kKeptBytes) text_ += encodeUtf8(static_cast<char32_t>(code));
}

KeyQueue PastedText::take() {
  KeyQueue keys = pasteKeys(text_);
  text_.clear();
  // Without this reset, add() would ignore all of the next paste after one that contained a line
  // end.
  lineEnded_ = false;
  return keys;
}

}  // namespace zonedial::platform
