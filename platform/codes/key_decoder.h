// Turns the bytes a terminal sends (UTF-8 text and xterm key sequences) into
// the keys of the old keyboard. Pure: bytes in, keys out.
//
//   LF, CR and CR LF       Enter (character 13); CR LF split over two feeds is one Enter
//   0x08, 0x7F             Backspace (character 8)
//   ESC [ A-D, ESC O A-D   Up, Down, Right, Left
//   ESC [ H/F, ESC O H/F   Home, End; also ESC [ 1~ 7~ (Home), 4~ 8~ (End)
//   ESC [ 2~ 3~ 5~ 6~      Ins, Del, PgUp, PgDn
//   ESC O P-S              F1-F4; also ESC [ 11~-14~
//   ESC [ 15~ 17~-21~      F5, F6-F10; ESC [ 23~ 24~ F11, F12
//   ESC O p-y M j-o X      the keypad in application mode (keypad_keys.h): what
//                          each key types, its letter kept for a child program
//   any other ESC          Esc (character 27); a complete unknown sequence is swallowed
//   other text             its code page 437 byte, '?' when it has none; NUL is dropped
//
// A sequence or UTF-8 character cut off at the end of a feed is held until
// the next feed completes it, or until flush() takes its bytes as typed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/key.h"

namespace zonedial::platform {

class KeyDecoder {
 public:
  void feed(std::string_view bytes, KeyQueue& out);
  // Takes a held partial sequence as typed: ESC as Esc, the rest as text.
  void flush(KeyQueue& out);
  // Gives up the held bytes undecoded, for a program that takes the input over.
  std::string takeHeld() { return std::exchange(held_, {}); }
  // True while bytes are held waiting for the rest of their sequence.
  bool pending() const { return !held_.empty(); }

 private:
  // Decodes from the start of `bytes`; returns the bytes taken, or 0 when
  // they are the start of a sequence that may still be completed.
  std::size_t decodeOne(std::string_view bytes, KeyQueue& out, bool final);
  // Consumes bytes.size() on every call, so a partial sequence ends held.
  void decodeAll(KeyQueue& out, bool final);

  std::string held_;
  bool afterCr_ = false;  // a LF directly after a CR belongs to its Enter
};

}  // namespace zonedial::platform
