#include "console/parse/file_item.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zonedial {
namespace {

using StringSource = StringByteSource;

// Every item until the end of the data; "<62>" marks the read that fails.
std::vector<std::string> items(const std::string& bytes) {
  StringSource in(bytes);
  std::vector<std::string> out;
  while (!atEndOfData(in)) {
    auto item = readFileItem(in);
    // The marker goes in before the loop stops, so "a, " gives {"a", "<62>"} and stays distinct
    // from "a,", which gives {"a"}.
    out.push_back(item ? *item : "<62>");
    if (!item) break;
  }
  return out;
}

TEST(FileItemTest, ItemsOfAFile) {
  using V = std::vector<std::string>;
  const struct {
    // A std::string rather than a char pointer, so that a row can carry NUL bytes by stating its
    // length.
    std::string bytes;
    V items;
  } cases[] = {
      {"\"Hello, world\"\r\n", V{"Hello, world"}},
      {"\r\n", V{""}},
      {"a,b\r\nc\r\n", V{"a", "b", "c"}},
      {"one\ntwo,three\n", V{"onetwo", "three"}},  // LF alone neither ends nor stays
      {"  lead,trail   \r\n", V{"lead", "trail"}},
      {"\t\ttabbed\r\n", V{"tabbed"}},
      {std::string("n\0u\0l\r\n", 7), V{"nul"}},
      {"\"a\"  ,b", V{"a", "b"}},
      {"\"a\"x", V{"a", "x"}},  // the byte after the quote begins an item
      {"\"multi\r\nline, too\"\r\n", V{"multi\r\nline, too"}},
      {"\"open to the end", V{"open to the end"}},
      {"last", V{"last"}},
      {"a\r\n\x1aignored", V{"a"}},
      {"a\x1a", V{"a"}},
      {"\"q\x1a\"", V{"q"}},
      {"a,", V{"a"}},
      {"a, ", V{"a", "<62>"}},  // only blanks before the end
      {"\"\"\r\n", V{""}},
      {"\"x\"\n\"y\"", V{"x", "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(items(c.bytes), c.items) << ::testing::PrintToString(c.bytes);
  }
}

TEST(FileItemTest, AnEmptyFileHasNoItem) {
  StringSource in("");
  EXPECT_TRUE(atEndOfData(in));
  EXPECT_EQ(readFileItem(in), std::nullopt);
  StringSource blanks("   ");
  // Blanks count as data here although they make no item, so a false result does not promise that
  // the next read succeeds.
  EXPECT_FALSE(atEndOfData(blanks));
  EXPECT_EQ(readFileItem(blanks), std::nullopt);
}

TEST(FileItemTest, AtEndAfterTheLastLineEnd) {
  StringSource in("\"x\"\r\n");
  ASSERT_EQ(readFileItem(in), "x");
  // The read has to take the CR LF along with the item; left behind, it would count as one more,
  // empty item, as "\r\n" alone does in the table.
  EXPECT_TRUE(atEndOfData(in));
}

TEST(FileItemTest, AnItemHasNoLengthLimit) {
  const std::string big(100000, 'z');
  EXPECT_EQ(items(big + "\r\n"), std::vector<std::string>{big});
}

// Letters and digits that show where each one came from: no two lines of 80
// alike.
std::string pattern(std::size_t length) {
  constexpr std::string_view kSigns =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += kSigns[(i * 7 + i / 97) % kSigns.size()];
  return text;
}

// A long item comes back as its head and a tail of the whole, the middle
// dropped a multiple of 80 long, so every kept character keeps its column.
TEST(FileItemTest, AHugeItemKeepsItsHeadItsTailAndItsColumns) {
  const std::size_t limit = kItemHeadBytes + 2 * kItemTailBytes;
  const std::string big = pattern(5'000'000);
  const std::string comma = pattern(300'000) + ",\r\n" + pattern(300'000);
  const std::string blanks(300'000, ' ');
  const struct {
    std::string bytes;
    std::string whole;  // the item as it would be without a bound
  } cases[] = {
      {big + "\r\n", big},
      {"\"" + comma + "\"\r\n", comma},
      {"  " + big + blanks + "\r\n", big},  // leading and trailing blanks go
      {"a" + blanks + "b", "a" + blanks + "b"},
      {pattern(limit - 1), pattern(limit - 1)},
      {pattern(limit), pattern(limit)},
      {pattern(limit + 79), pattern(limit + 79)},
  };
  for (const auto& c : cases) {
    StringSource in(c.bytes);
    const std::string item = readFileItem(in).value();
    const std::size_t length = c.whole.size();
    EXPECT_LT(item.size(), limit) << length;
    ASSERT_GE(item.size(), kItemHeadBytes + kItemTailBytes) << length;
    EXPECT_EQ((length - item.size()) % 80, 0u) << length;
    const std::size_t tail = item.size() - kItemHeadBytes;
    EXPECT_TRUE(item == c.whole.substr(0, kItemHeadBytes) + c.whole.substr(length - tail))
        << length;
    EXPECT_TRUE(atEndOfData(in)) << length;
  }
}

// Bytes handed out at most `run` at a time, as a file is read through a
// buffer: an item may begin in one run and end in a later one.
class RunByteSource : public ByteSource {
 public:
  RunByteSource(std::string bytes, std::size_t run) : whole_(std::move(bytes)), run_(run) {}
  int peek() override { return whole_.ahead().empty() ? -1 : whole_.peek(); }
  int get() override { return whole_.get(); }
  std::string_view ahead() override { return whole_.ahead().substr(0, run_); }
  void skip(std::size_t count) override { whole_.skip(count); }

 private:
  StringSource whole_;
  std::size_t run_;
};

TEST(FileItemTest, ItemsReadAlikeInRunsOfAnyLength) {
  // Appended, not "literal" + string: GCC 12 at -O2 warns falsely of the latter (-Wrestrict).
  const std::string huge =
      std::string("\"").append(pattern(kItemHeadBytes + 3 * kItemTailBytes + 17)).append("\"\r\n");
  const std::string texts[] = {
      "\"Hello, world\"\r\n\"two\",\"three\"\r\n",
      "\"open to the end",
      "\"q\x1a\"after",
      "\"\",\"\"\r\n\"x\"  ,y\r\n",
      "\"multi\r\nline, too\"\r\nlast",
      huge + huge,
  };
  for (const std::string& text : texts) {
    std::vector<std::string> whole = items(text);
    for (std::size_t run : {1, 2, 3, 7, 4096}) {
      RunByteSource in(text, run);
      std::vector<std::string> read;
      while (!atEndOfData(in)) read.push_back(readFileItem(in).value_or("<62>"));
      EXPECT_TRUE(read == whole) << text.substr(0, 40) << " in runs of " << run;
    }
  }
}

// A huge item still gives the caller a look at every kItemCheckBytes.
TEST(FileItemTest, AHugeQuotedItemIsCheckedOnEveryStretch) {
  const std::size_t stretches = 3;
  StringSource in("\"" + std::string(stretches * kItemCheckBytes + 5, 'q') + "\"");
  std::size_t looks = 0;
  ASSERT_TRUE(readFileItem(in, [&] { ++looks; }).has_value());
  EXPECT_EQ(looks, stretches);
}

}  // namespace
}  // namespace zonedial
