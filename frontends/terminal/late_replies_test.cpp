/*
 * Feeds the filter whole reads of characters and function keys, then compares both the events it
 * keeps and whether it still waits for DA1. Each table case gets its own filter, because taking a
 * DA1 reply changes how later reads are treated.
 */
#include "frontends/terminal/late_replies.h"

#include <gtest/gtest.h>

#include <string>

namespace zonedial::platform {
namespace {

std::vector<InputEvent> chars(const std::string& text) {
  std::vector<InputEvent> events;
  // A plain char may be signed, and bytes above 0x7F would then not widen to their own value.
  for (unsigned char c : text) events.push_back({false, c});
  return events;
}

TEST(LateReplyFilter, TakesOutOnlyReplies) {
  constexpr uint32_t kKeyUp = 0403;  // a function key between characters
  struct Case {
    std::string name;
    std::vector<InputEvent> read;
    std::vector<InputEvent> kept;
    bool stillExpecting;
  };
  // A size report does not settle the wait, so the key is all that is kept and the filter goes on
  // expecting.
  std::vector<InputEvent> withKey = chars("\x1b[6;20;10t");
  withKey.push_back({true, kKeyUp});
  const std::vector<InputEvent> keyOnly = {{true, kKeyUp}};
  const Case cases[] = {
      {"late DA1", chars("\x1b[?62;4c"), {}, false},
      {"kitty reply then DA1", chars("\x1b_Gi=31;OK\x1b\\\x1b[?62c"), {}, false},
      {"keys around", chars("1\x1b[?62;4c2"), chars("12"), false},
      {"size report alone", chars("\x1b[4;500;800t"), {}, true},
      {"size report and a function key", withKey, keyOnly, true},
      {"Esc typed", chars("\x1b"), chars("\x1b"), true},
      {"Esc then a letter", chars("\x1bx"), chars("\x1bx"), true},
      {"Esc [ A is a key", chars("\x1b[A"), chars("\x1b[A"), true},
      {"unfinished reply stays", chars("\x1b[?62;"), chars("\x1b[?62;"), true},
      {"graphics reply cut by a key", chars("\x1b_Gi=31;O\x1bq"), chars("\x1b_Gi=31;O\x1bq"), true},
      {"CSI t needs numbers", chars("\x1b[t"), chars("\x1b[t"), true},
  };
  for (const Case& c : cases) {
    LateReplyFilter filter(true);
    EXPECT_EQ(filter.filter(c.read), c.kept) << c.name;
    EXPECT_EQ(filter.expecting(), c.stillExpecting) << c.name;
  }
}

TEST(LateReplyFilter, NothingTakenOnceDa1Came) {
  LateReplyFilter filter(true);
  EXPECT_TRUE(filter.filter(chars("\x1b[?1;2c")).empty());
  // The same bytes now pass through whole, because the call before took the DA1 reply and ended
  // the filtering.
  EXPECT_EQ(filter.filter(chars("\x1b[?1;2c")), chars("\x1b[?1;2c"));
  LateReplyFilter answered(false);
  EXPECT_EQ(answered.filter(chars("\x1b[6;20;10t")), chars("\x1b[6;20;10t"));
}

}  // namespace
}  // namespace zonedial::platform
