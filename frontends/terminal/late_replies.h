// Replies to the graphics queries that come after their deadline (a slow
// link, a terminal busy elsewhere) would reach the keyboard as Esc and
// stray characters. While the DA1 reply is still owed, this takes them out
// of what curses reads: the kitty graphics reply (ESC _ G ... ESC \), DA1
// (ESC [ ? ... c) and the size reports (ESC [ n ; n ; n t). The DA1 reply
// comes last, so once it has been taken nothing more is filtered. Pure.
#pragma once

#include <cstdint>
#include <vector>

namespace zonedial::platform {

// One thing curses read: a function key (KEY_* code) or a character.
struct InputEvent {
  bool functionKey = false;
  uint32_t code = 0;
  bool operator==(const InputEvent&) const = default;
};

class LateReplyFilter {
 public:
  explicit LateReplyFilter(bool expecting = false) : expecting_(expecting) {}

  // The events of one read, replies taken out; keys keep their order. A
  // reply is only recognised whole within one read, as a terminal writes it.
  std::vector<InputEvent> filter(const std::vector<InputEvent>& events);

  bool expecting() const { return expecting_; }
  // The queries were sent: their replies may come late.
  void expect() { expecting_ = true; }

 private:
  bool expecting_;
};

}  // namespace zonedial::platform
