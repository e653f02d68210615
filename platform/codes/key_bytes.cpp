/*
 * Maps one key, or one pasted text, to the bytes for the line, with the modes passed in on each
 * call and nothing remembered between calls. A key's keypad letter is looked at first, then its
 * kind picks the table for extended keys or the rule for characters. Pastes take their own route,
 * which rewrites the text byte by byte.
 */
#include "platform/codes/key_bytes.h"

#include "platform/codes/cp437.h"

namespace zonedial::platform {

namespace {

constexpr char kInterrupt = 0x03;
constexpr char kErase = 0x7F;
constexpr char kQuit = 0x1C;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The letter of a cursor key, sent after CSI, or after SS3 in application cursor mode.
char cursorLetter(uint8_t code) {
  switch (code) {
    case scan::kUp:
      return 'A';
    case scan::kDown:
      return 'B';
    case scan::kRight:
      return 'C';
    case scan::kLeft:
      return 'D';
    case scan::kHome:
      return 'H';
    case scan::kEnd:
      return 'F';
    default:
      // Zero means no cursor key, which extendedBytes tests as false before it tries the other
      // tables.
      return 0;
  }
}

std::string extendedBytes(uint8_t code, KeyModes modes) {
  if (const char letter = cursorLetter(code)) {
    return std::string(modes.applicationCursor ? "\x1bO" : "\x1b[") + letter;
  }
  switch (code) {
    case scan::kInsert:
      return "\x1b[2~";
    case scan::kDelete:
      return "\x1b[3~";
    case scan::kPageUp:
      return "\x1b[5~";
    case scan::kPageDown:
      return "\x1b[6~";
    case scan::kF11:
      return "\x1b[23~";
    case scan::kF12:
      return "\x1b[24~";
    default:
      break;
  }
  // F1-F4 are SS3 letters; F5-F10 the numbered forms with xterm's gap at 16.
  static constexpr const char* kFunctionKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                                  "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                                  "\x1b[20~", "\x1b[21~"};
  // The range check keeps the index within the ten entries: kF1 + 4 reads entry 4, ESC [ 15~, and
  // kF1 + 10 falls through to the empty string.
  if (code >= scan::kF1 && code < scan::kF1 + 10) return kFunctionKeys[code - scan::kF1];
  return {};
}

std::string characterBytes(uint8_t code, KeyModes modes) {
  switch (code) {
    case ascii::kEnter:
      return modes.newline ? "\r\n" : "\r";
    case ascii::kBackspace:
      return std::string(1, kErase);
    default:
      break;
  }
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return cp437ToUtf8(std::string(1, static_cast<char>(code)));
}

}  // namespace

std::string keyBytes(Key key, KeyModes modes) {
  // This must come before the switch, so that the keypad form wins over newline mode: keypad Enter
  // with both modes set sends ESC O M, not CR LF.
  if (key.keypadLetter != 0 && modes.applicationKeypad) {
    return std::string("\x1bO") + key.keypadLetter;
  }
  switch (key.kind) {
    case Key::Kind::breakKey:
      return std::string(1, key == Key::ctrlBackslash() ? kQuit : kInterrupt);
    case Key::Kind::extended:
      return extendedBytes(key.code, modes);
    case Key::Kind::character:
      return characterBytes(key.code, modes);
    case Key::Kind::paste:
      break;
  }
  return {};
}

std::string pasteBytes(std::string_view text, KeyModes modes) {
  std::string out;
  if (modes.bracketedPaste) out = kPasteStart;
  // Only bytes after the opening mark count as text that may be cut away.
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The CR before this LF has already been written, so CR LF ends up as one CR.
    if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
    out += c == '\n' ? '\r' : c;
    // Testing after every byte catches a mark that a removal has just joined together. With ESC [
    // 20, a whole end mark, then 1~x, the inner mark goes first, then 1~ completes another, which
    // goes too, and only x is left. This runs without bracketed paste as well.
    if (out.size() - start >= kPasteEnd.size() && out.ends_with(kPasteEnd)) {
      out.resize(out.size() - kPasteEnd.size());
    }
  }
  if (modes.bracketedPaste) out += kPasteEnd;
  return out;
}

}  // namespace zonedial::platform
