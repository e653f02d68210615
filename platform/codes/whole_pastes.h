// Pastes kept whole for a child program, in the front-ends that take a paste.
// A paste is typed as keys for the program itself (paste_keys.h: its first
// line, no control characters), but a child program on our terminal gets it
// as a terminal would give it (key_bytes.h's pasteBytes): every line, and
// marked as one paste if it asked for that. While a child runs, the
// front-end keeps each paste here, and a Key::paste among the keys says
// where it came; the child's session takes the text when it reaches that key.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/key.h"

namespace zonedial::platform {

class WholePastes {
 public:
  // More than a child has room for in its input (ChildTerminal keeps 64 KiB).
  static constexpr std::size_t kKeptBytes = 64 * 1024;

  // Off drops the pastes not taken.
  void keep(bool on);
  bool keeping() const { return keeping_; }
  // Keeps `text` (its first kKeptBytes) and puts its Key::paste in `keys`.
  void add(std::string_view text, KeyQueue& keys);
  // The oldest paste not taken; "" when there is none.
  std::string take();

 private:
  bool keeping_ = false;
  std::deque<std::string> texts_;
};

}  // namespace zonedial::platform
