#include "platform/codes/paste_keys.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zonedial::platform {
namespace {

KeyQueue typed(std::string_view bytes) {
  KeyQueue keys;
  for (const char byte : bytes) keys.push_back(Key::character(static_cast<uint8_t>(byte)));
  return keys;
}

TEST(PasteKeys, TypesOneLineOfShowableCharacters) {
  struct Case {
    const char* utf8;
    KeyQueue want;
  };
  const Case cases[] = {
      {"714", typed("714")},
      {"714\n999\n", typed("714")},  // stops at the first line end
      {"714\r\n999", typed("714")},
      {"\n714", {}},
      {"7\x03"
       "1\x1b"
       "4\b\t",
       typed("714")},  // control keys are not typed
      {"1\x7f"
       "2",
       typed("12")},
      {"\xE2\x82\xAC"
       "5",
       typed("5")},  // no byte for the euro sign: dropped, not '?'
      {"\xC3\xA9\xE2\x96\x88", typed("\x82\xDB")},
      {"\xE2\x98\xBA"
       "9",
       typed("9")},  // the smiley's byte would be Ctrl-A
      {"\xFF"
       "8",
       typed("8")},  // malformed UTF-8
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(pasteKeys(c.utf8), c.want) << c.utf8;
}

}  // namespace
}  // namespace zonedial::platform
