// Positions in a sequence by value: each value's first position, found by
// hashing in constant time, and from each position the next one holding the
// same value. Keys are floats (-0 is 0; NaN, which equals nothing, is never
// found) or texts viewed in storage that outlives the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace zonedial {

inline uint32_t hashOf(float key) {
  // + 0.0F: -0 hashes as 0. The high bits of the product, which all the
  // key's bits reach, are folded into the low ones that pick the slot.
  const float normal = key + 0.0F;
  uint32_t bits = 0;
  static_assert(sizeof bits == sizeof normal);
  std::memcpy(&bits, &normal, sizeof bits);  // the web build's library has no std::bit_cast
  const uint32_t product = bits * 0x9E3779B1U;
  return product ^ (product >> 16);
}

inline uint32_t hashOf(std::string_view key) {
  uint32_t hash = 2166136261U;  // FNV-1a
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  return hash;
}

template <typename Key>
class ValueIndex {
 public:
  // keyAt(position) for each of `count` positions; only those that
  // counts(position) are indexed.
  template <typename KeyAt, typename Counts>
  ValueIndex(std::size_t count, KeyAt keyAt, Counts counts)
      : none_(static_cast<uint32_t>(count)), next_(count, none_) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    slots_.assign(slots, {Key{}, none_});
    std::vector<uint32_t> last(slots, none_);  // the latest position of each slot's key
    for (uint32_t at = 0; at < count; ++at) {
      if (!counts(at)) continue;
      const Key key = keyAt(at);
      if (key != key) continue;  // NaN
      const std::size_t slot = slotOf(key);
      if (slots_[slot].second == none_) {
        slots_[slot] = {key, at};
      } else {
        next_[last[slot]] = at;
      }
      last[slot] = at;
    }
  }

  // Positions; the sequence's length for none.
  std::size_t first(Key key) const { return slots_[slotOf(key)].second; }
  std::size_t next(std::size_t at) const { return next_[at]; }

 private:
  // The slot holding `key`, or the empty one where it would go.
  std::size_t slotOf(Key key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(key) & mask;
    while (slots_[slot].second != none_ && !(slots_[slot].first == key)) slot = (slot + 1) & mask;
    return slot;
  }

  uint32_t none_;
  std::vector<uint32_t> next_;
  std::vector<std::pair<Key, uint32_t>> slots_;
};

}  // namespace zonedial
