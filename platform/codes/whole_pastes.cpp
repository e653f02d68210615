/*
 * Queues paste texts in step with marker keys: add pushes one of each, so take must be called once
 * per marker, in order.
 */
#include "platform/codes/whole_pastes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zonedial::platform {

void WholePastes::keep(bool on) {
  keeping_ = on;
  if (!on) texts_.clear();
}

void WholePastes::add(std::string_view text, KeyQueue& keys) {
  // A three-byte character starting at offset 65535 is dropped whole: kept goes from 65536 to
  // 65535.
  std::size_t kept = std::min(text.size(), kKeptBytes);
  // Not into the middle of a UTF-8 character.
  while (kept < text.size() && kept > 0 && (static_cast<uint8_t>(text[kept]) & 0xC0u) == 0x80u) {
    --kept;
  }
  texts_.emplace_back(text.substr(0, kept));
  keys.push_back(Key::paste());
}

std::string WholePastes::take() {
  if (texts_.empty()) return {};
  std::string text = std::move(texts_.front());
  texts_.pop_front();
  return text;
}

}  // namespace zonedial::platform
