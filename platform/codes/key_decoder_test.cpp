/*
 * Feeds byte strings to a KeyDecoder and compares the keys that come out. The table test gives
 * each row a fresh decoder through the helper, with feeds listed separately so that a row can cut
 * a sequence anywhere. The other two tests drive a decoder directly, because they look at its
 * pending state between feeding and flushing.
 */
#include "platform/codes/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonedial::platform {
namespace {

using K = Key;

// One decoder serves all the feeds, so bytes held after one are joined to the next. The flush at
// the end brings out what is still held, which a row with a lone ESC needs to give its Esc.
KeyQueue decodeAll(const std::vector<std::string>& feeds, bool flush = true) {
  KeyDecoder decoder;
  KeyQueue keys;
  for (const auto& bytes : feeds) decoder.feed(bytes, keys);
  if (flush) decoder.flush(keys);
  return keys;
}

// Each string in feeds is one call to feed, and keys is the full expected output in order.
struct Case {
  std::vector<std::string> feeds;
  std::vector<Key> keys;
};

TEST(KeyDecoderTest, DecodesEveryListedKey) {
  const K enter = K::character(13);
  // Where a letter a follows a hex escape, the literal is split in two, because the compiler would
  // otherwise read the a as another hex digit. The row with a NUL gives its length, as the string
  // would end at the NUL without it. The numbers 59, 62 and 63 are F1, F4 and F5, and 64 and 68
  // are F6 and F10. In the second row the two CR LF pairs, the lone CR and the last LF make four
  // Enters.
  const Case cases[] = {
      {{"a\n"}, {K::character('a'), enter}},
      {{"\r\n\r\r\n\n"}, {enter, enter, enter, enter}},
      {{"\r", "\n"}, {enter}},
      {{"\r", "x\n"}, {enter, K::character('x'), enter}},
      {{"\x08\x7f\x03"}, {K::character(8), K::character(8), K::character(3)}},
      {{"\x1b[A\x1b[B\x1b[C\x1b[D"},
       {K::extended(scan::kUp), K::extended(scan::kDown), K::extended(scan::kRight),
        K::extended(scan::kLeft)}},
      {{"\x1bOA\x1bOB\x1bOC\x1bOD"},
       {K::extended(scan::kUp), K::extended(scan::kDown), K::extended(scan::kRight),
        K::extended(scan::kLeft)}},
      {{"\x1b[H\x1bOH\x1b[1~\x1b[7~"},
       {K::extended(scan::kHome), K::extended(scan::kHome), K::extended(scan::kHome),
        K::extended(scan::kHome)}},
      {{"\x1b[F\x1bOF\x1b[4~\x1b[8~"},
       {K::extended(scan::kEnd), K::extended(scan::kEnd), K::extended(scan::kEnd),
        K::extended(scan::kEnd)}},
      {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
       {K::extended(scan::kInsert), K::extended(scan::kDelete), K::extended(scan::kPageUp),
        K::extended(scan::kPageDown)}},
      {{"\x1bOP\x1bOS\x1b[11~\x1b[14~\x1b[15~"},
       {K::extended(59), K::extended(62), K::extended(59), K::extended(62), K::extended(63)}},
      {{"\x1b[17~\x1b[21~\x1b[23~\x1b[24~"},
       {K::extended(64), K::extended(68), K::extended(scan::kF11), K::extended(scan::kF12)}},
      // The keypad in application mode types its keys, which remember its letters.
      {{"\x1bOp\x1bOq\x1bOy\x1bOM"},
       {K::keypad(K::character('0'), 'p'), K::keypad(K::character('1'), 'q'),
        K::keypad(K::character('9'), 'y'), K::keypad(enter, 'M')}},
      {{"\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX"},
       {K::keypad(K::character('*'), 'j'), K::keypad(K::character('+'), 'k'),
        K::keypad(K::character(','), 'l'), K::keypad(K::character('-'), 'm'),
        K::keypad(K::character('.'), 'n'), K::keypad(K::character('/'), 'o'),
        K::keypad(K::character('='), 'X')}},
      {{"\x1bO", "q"}, {K::keypad(K::character('1'), 'q')}},
      // Any other ESC is Esc; a complete unknown sequence leaves nothing behind.
      {{"\x1b"}, {K::character(27)}},
      {{"\x1bx"}, {K::character(27), K::character('x')}},
      {{"\x1b\x1b[A"}, {K::character(27), K::extended(scan::kUp)}},
      {{"\x1b[1;5A\x1b[16~\x1b[Z\x1bOz"},
       {K::character(27), K::character(27), K::character(27), K::character(27)}},
      // Sequences and characters split across feeds.
      {{"\x1b", "[", "A"}, {K::extended(scan::kUp)}},
      {{"\x1b[2", "4~"}, {K::extended(scan::kF12)}},
      {{"\xc3", "\xa9"}, {K::character(0x82)}},
      {{"\xe2\x94", "\x80"}, {K::character(0xC4)}},
      // UTF-8 to code page 437; malformed or unmappable becomes '?'.
      {{"\xc3\xa9\xe2\x96\x88"}, {K::character(0x82), K::character(0xDB)}},
      {{"\xe2\x82\xac"}, {K::character('?')}},
      {{"\xff"
        "a"},
       {K::character('?'), K::character('a')}},
      {{"\xc3"
        "a"},
       {K::character('?'), K::character('a')}},
      {{std::string("a\0b", 3)}, {K::character('a'), K::character('b')}},
      {{"\t"}, {K::character(9)}},
  };
  for (const Case& c : cases) {
    const KeyQueue keys = decodeAll(c.feeds);
    // The queue is copied into a vector so that it can be compared with the expected list.
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.keys)
        << "feeds: " << ::testing::PrintToString(c.feeds);
  }
}

// Each row stops short of a complete sequence, so feeding must give no key at all, and flushing
// must give the bytes one by one. The cut UTF-8 character differs: its two bytes together become a
// single question mark.
TEST(KeyDecoderTest, HoldsAPartialSequenceUntilFlush) {
  const struct {
    std::string bytes;
    std::vector<Key> onFlush;
  } cases[] = {
      {"\x1b", {K::character(27)}},
      {"\x1b[", {K::character(27), K::character('[')}},
      {"\x1bO", {K::character(27), K::character('O')}},
      {"\x1b[1", {K::character(27), K::character('['), K::character('1')}},
      {"\xe2\x94", {K::character('?')}},
  };
  for (const auto& c : cases) {
    // A new decoder per row keeps held bytes of one row out of the next.
    KeyDecoder decoder;
    KeyQueue keys;
    decoder.feed(c.bytes, keys);
    EXPECT_TRUE(keys.empty()) << ::testing::PrintToString(c.bytes);
    EXPECT_TRUE(decoder.pending());
    decoder.flush(keys);
    // Flushing has to leave nothing behind, or old bytes would be joined to the next input.
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.onFlush)
        << ::testing::PrintToString(c.bytes);
  }
}

// Guards the limit on held bytes: without it, a sequence that never gets its final byte would
// swallow everything typed after it.
TEST(KeyDecoderTest, AnOverlongSequenceIsNotHeldForEver) {
  KeyDecoder decoder;
  KeyQueue keys;
  // These 42 bytes are all parameters after ESC [, well past the limit of 16, so the feed itself
  // must give them up without a flush. The ESC becomes the first key and the rest follow as
  // characters.
  decoder.feed("\x1b[" + std::string(40, '1'), keys);
  EXPECT_FALSE(decoder.pending());
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), K::character(27));
}

}  // namespace
}  // namespace zonedial::platform
