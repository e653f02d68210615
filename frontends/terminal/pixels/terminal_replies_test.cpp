/*
 * Feeds byte sequences to the reader and compares both outputs, the parsed replies and the
 * leftover keys. Each case runs twice, once in one piece and once byte by byte, so that a result
 * depending on where a read was cut shows up as a failure.
 */
#include "frontends/terminal/pixels/terminal_replies.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

struct Case {
  std::string name;
  std::string bytes;
  TerminalReplies expected;
  std::string keys;
};

// The results when nothing but DA1 was understood; cases with further replies build on it.
TerminalReplies withAttributes(bool sixel) {
  TerminalReplies r;
  r.attributes = true;
  r.sixel = sixel;
  return r;
}

// An expected value of {} means no DA1 arrived, so the whole input must come back as keys. The
// near misses matter most: class 4, attribute 44 and image id 3 each resemble a match without
// being one.
std::vector<Case> cases() {
  TerminalReplies kitty = withAttributes(false);
  kitty.kittyGraphics = true;
  // Replies give the height first, so 6;20;10 means 10 wide and 20 high.
  TerminalReplies sized = withAttributes(true);
  sized.cellWidth = 10;
  sized.cellHeight = 20;
  sized.areaWidth = 800;
  sized.areaHeight = 500;
  return {
      {"kitty OK", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", kitty, ""},
      {"kitty refuses", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", withAttributes(false), ""},
      {"OK for another image", "\x1b_Gi=3;OK\x1b\\\x1b[?62c", withAttributes(false), ""},
      {"sixel among attributes", "\x1b[?63;1;2;4;6;9;15;22c", withAttributes(true), ""},
      {"class 4 is no sixel", "\x1b[?4;6c", withAttributes(false), ""},
      {"attribute 44 is no sixel", "\x1b[?62;44c", withAttributes(false), ""},
      {"no attributes", "\x1b[?1;0c", withAttributes(false), ""},
      {"sizes", "\x1b[6;20;10t\x1b[4;500;800t\x1b[?62;4c", sized, ""},
      {"keys around replies", "ab\x1b[6;20;10t\x1b[4;500;800tc\x1b[?62;4cd", sized, "abcd"},
      {"arrow key stays a key", "\x1b[A\x1b[?62c", withAttributes(false), "\x1b[A"},
      {"function key stays a key", "\x1b[15~\x1bOP", {}, "\x1b[15~\x1bOP"},
      {"lone escape before a reply", "\x1b\x1b[?62c", withAttributes(false), "\x1b"},
      {"a typed escape at the end", "x\x1b", {}, "x\x1b"},
      {"unfinished reply", "\x1b_Gi=31;O", {}, "\x1b_Gi=31;O"},
      {"UTF-8 typed", "\xc3\xa9\x1b[?62;4c", withAttributes(true), "\xc3\xa9"},
      {"CSI t without numbers", "\x1b[t", {}, "\x1b[t"},
  };
}

TEST(ReplyReader, RepliesOutKeysKept) {
  for (const Case& c : cases()) {
    ReplyReader whole;
    whole.feed(c.bytes);
    whole.finish();
    EXPECT_EQ(whole.replies(), c.expected) << c.name;
    EXPECT_EQ(whole.takeKeys(), c.keys) << c.name;

    // Replies split anywhere across reads give the same.
    ReplyReader bytewise;
    // After every byte but the last of a reply the reader must answer "incomplete"; deciding too
    // early would leak part of the reply into the keys.
    for (char b : c.bytes) bytewise.feed(std::string_view(&b, 1));
    bytewise.finish();
    EXPECT_EQ(bytewise.replies(), c.expected) << c.name << " byte by byte";
    EXPECT_EQ(bytewise.takeKeys(), c.keys) << c.name << " byte by byte";
  }
}

TEST(ReplyReader, DoneOnlyOnceDa1Arrived) {
  ReplyReader reader;
  // The cut falls inside the number 62: the graphics reply is already complete, but half a DA1
  // must not count as done.
  reader.feed("\x1b_Gi=31;OK\x1b\\\x1b[?6");
  EXPECT_FALSE(reader.done());
  reader.feed("2c");
  EXPECT_TRUE(reader.done());
  EXPECT_TRUE(reader.replies().kittyGraphics);
}

}  // namespace
}  // namespace zonedial::platform
