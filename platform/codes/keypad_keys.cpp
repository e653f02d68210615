#include "platform/codes/keypad_keys.h"

namespace zonedial::platform {

std::optional<Key> keypadKey(char letter) {
  if (letter >= 'p' && letter <= 'y') {
    return Key::keypad(Key::character(static_cast<uint8_t>('0' + (letter - 'p'))), letter);
  }
  // The keys beside the digits type what they show; j-o are * + , - . / in order.
  if (letter >= 'j' && letter <= 'o') {
    static constexpr char kTyped[] = "*+,-./";
    return Key::keypad(Key::character(static_cast<uint8_t>(kTyped[letter - 'j'])), letter);
  }
  if (letter == 'M') return Key::keypad(Key::character(ascii::kEnter), letter);
  if (letter == 'X') return Key::keypad(Key::character('='), letter);
  return std::nullopt;
}

}  // namespace zonedial::platform
