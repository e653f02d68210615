// Any bytes, cut into feeds anywhere, decode without fault, and the keys do
// not depend on where the cuts fall once everything is flushed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/codes/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zonedial::platform::KeyDecoder;
  using zonedial::platform::KeyQueue;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  KeyQueue whole;
  KeyDecoder one;
  one.feed(bytes, whole);
  one.flush(whole);
  if (one.pending()) __builtin_trap();

  KeyQueue split;
  KeyDecoder bytewise;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytewise.feed(bytes.substr(i, 1), split);
  bytewise.flush(split);
  if (split != whole) __builtin_trap();
  return 0;
}
