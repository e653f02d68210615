// A key as the old keyboard delivered it, and the queue of keys typed ahead.
// Front-ends decode their input into Keys and push them; the console takes
// them in order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace zonedial::platform {

struct Key {
  enum class Kind : uint8_t {
    character,  // code is a code page 437 byte (13 Enter, 8 Backspace, 27 Esc, 3 Ctrl-C)
    extended,   // code is the scan code of a key without a character (arrows, F1...)
    breakKey,   // Ctrl-Break: ends the program wherever it is read (code: see ctrlBackslash)
    paste,      // where a paste kept whole came among the keys (Frontend::keepPastesWhole)
  };
  Kind kind = Kind::character;
  uint8_t code = 0;
  // A key of the numeric keypad: the letter it sends after ESC O in
  // application keypad mode; 0 for every other key. To the program it is
  // the key of kind and code (a digit, Enter, Home...).
  char keypadLetter = 0;

  static constexpr Key character(uint8_t c) { return {Kind::character, c}; }
  static constexpr Key extended(uint8_t scan) { return {Kind::extended, scan}; }
  static constexpr Key ctrlBreak() { return {Kind::breakKey, 0}; }
  // Ctrl-Break as typed on a keyboard without a Break key: the same to the
  // program, but a child program on our terminal gets its quit character.
  static constexpr Key ctrlBackslash() { return {Kind::breakKey, 0x1C}; }
  static constexpr Key keypad(Key typed, char letter) { return {typed.kind, typed.code, letter}; }
  static constexpr Key paste() { return {Kind::paste, 0}; }
  bool operator==(const Key&) const = default;

  // What pollKey returns for this key: one character, or a zero and the scan code.
  std::string pollText() const {
    if (kind == Kind::extended) return std::string{'\0', static_cast<char>(code)};
    return std::string(1, static_cast<char>(code));
  }
};

// Scan codes of the keys the program and its line editor know.
namespace scan {
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
}  // namespace scan

namespace ascii {
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;
}  // namespace ascii

using KeyQueue = std::deque<Key>;

}  // namespace zonedial::platform
