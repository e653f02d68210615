#include "platform/codes/message_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonedial::platform {
namespace {

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(MessageValue, LongValuesAreCutBetweenCharacters) {
  struct Case {
    std::string value;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"SA", "SA"},
      {repeated("a", 40), repeated("a", 40)},
      {repeated("a", 41), repeated("a", 39) + "\u2026"},
      {std::string(50'000'000, 'x'), repeated("x", 39) + "\u2026"},
      // Characters, not bytes, are counted, and none is split.
      {repeated("\u00e9", 40), repeated("\u00e9", 40)},
      {repeated("a", 38) + repeated("\u2592", 3), repeated("a", 38) + "\u2592\u2026"},
      // A malformed byte counts as one character.
      {repeated("\xff", 45), repeated("\xff", 39) + "\u2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(messageValue(c.value), c.shown) << c.value.substr(0, 60);
  }
}

TEST(QuotedValue, ShowsWhatATerminalWouldHide) {
  struct Case {
    std::string value;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", "''"},
      {"SA ", "'SA '"},
      {"S\x1b[2JA", "'S\\x1b[2JA'"},
      {"a\tb\nc\x7f", "'a\\x09b\\x0ac\\x7f'"},
      {"\xc2\x9b", "'\\xc2\\x9b'"},  // C1 CSI
      {"\xff\xfe", "'\\xff\\xfe'"},
      {"\u00e9\uFFFD", "'\u00e9\uFFFD'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      // Cut first, so a long value stays one line.
      {repeated("\x1b", 45), std::string("'").append(repeated("\\x1b", 39)).append("\u2026'")},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedValue(c.value), c.shown) << c.shown;
}

TEST(QuotedValue, WholeKeepsALongPath) {
  // Appended, not "literal" + string: GCC 12 at -O2 warns falsely of the latter (-Wrestrict).
  const std::string path = std::string("/").append(repeated("d", 60)).append("/\x1b");
  EXPECT_EQ(quotedWhole(path), std::string("'/").append(repeated("d", 60)).append("/\\x1b'"));
}

}  // namespace
}  // namespace zonedial::platform
