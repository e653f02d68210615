#include "platform/codes/paste_keys.h"

#include "platform/codes/cp437.h"

namespace zonedial::platform {

KeyQueue pasteKeys(std::string_view utf8) {
  KeyQueue keys;
  size_t at = 0;
  while (at < utf8.size()) {
    const auto [point, length] = decodeUtf8(utf8.substr(at));
    at += length;
    if (point == U'\r' || point == U'\n') break;
    if (point < 0x20 || point == 0x7F) continue;
    const auto code = unicodeToCp437(point);
    // The glyphs of the control range would type as control keys too.
    if (!code || *code < 0x20 || *code == 0x7F) continue;
    keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace zonedial::platform
