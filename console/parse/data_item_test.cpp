/*
 * Checks how records split into numbers and texts, and what a failed read leaves behind. Most
 * tests hand expectReads() some records and a list of expected reads, which it runs in order on
 * one reader. Each read therefore starts where the last successful one stopped, and a failure can
 * be followed by another try at the same item.
 */
#include "console/parse/data_item.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace zonedial {
namespace {

// One read: as a number when `text` is false; what it gave or its status.
struct Read {
  bool text;
  DataStatus status;
  // Must hold the type that `text` selects; compared only when the status is ok.
  std::variant<float, std::string> value;
};

Read number(float v) {
  return {false, DataStatus::ok, v};
}
Read text(std::string v) {
  return {true, DataStatus::ok, std::move(v)};
}
Read numberFails(DataStatus s) {
  return {false, s, 0.0f};
}
Read textFails(DataStatus s) {
  return {true, s, std::string()};
}

void expectReads(std::vector<std::string_view> records, const std::vector<Read>& reads) {
  DataReader reader(records);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const Read& want = reads[i];
    if (want.text) {
      // A marker no record here contains, so a failed read that wrote its output would show.
      std::string got = "unchanged";
      EXPECT_EQ(reader.readText(got), want.status) << "read " << i;
      EXPECT_EQ(got,
                want.status == DataStatus::ok ? std::get<std::string>(want.value) : "unchanged")
          << "read " << i;
    } else {
      float got = -99;
      EXPECT_EQ(reader.readNumber(got), want.status) << "read " << i;
      EXPECT_EQ(got, want.status == DataStatus::ok ? std::get<float>(want.value) : -99.0f)
          << "read " << i;
    }
  }
}

// A comma at a record's end leaves one more empty item: " ,778," gives 0, 778 and 0.
TEST(DataItemTest, EmptyItemsAtRecordStartsAndEnds) {
  expectReads({" ,1,237,239", " ,778,", " ,802"},
              {number(0), number(1), number(237), number(239), number(0), number(778), number(0),
               number(0), number(802), numberFails(DataStatus::outOfData)});
}

// A number read stops at the quote or letter and fails; the text read after it gets the whole
// item.
TEST(DataItemTest, NumbersReadAsTextsAndTextsAsNumbers) {
  expectReads({" , -1 ,\"Santa Ana\", plain text  ,\"dog\""},
              {text(""), text("-1"), numberFails(DataStatus::syntax), text("Santa Ana"),
               numberFails(DataStatus::syntax), text("plain text"), text("dog"),
               textFails(DataStatus::outOfData)});
}

TEST(DataItemTest, NumberSyntax) {
  // Without any digit the value is 0, and "1e" drops its empty exponent; "9x" stops at the x, then
  // reads whole as text.
  expectReads({"1 2 3", "-2.5E1", "1.5d2", "+", ".", "  7  ", "\t\n8", "1e", "9x", "3"},
              {number(123), number(-25), number(150), number(0), number(0), number(7), number(8),
               number(1), numberFails(DataStatus::syntax), text("9x"), number(3)});
}

// Whole numbers on both sides of seven digits, where the conversion changes.
TEST(DataItemTest, WholeNumbers) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216.
  expectReads({"9999999", "-9999999", "16777217", "+0", "-0", "- 12", "0000001", "12345678"},
              {number(9999999), number(-9999999), number(16777216), number(0), number(-0.0f),
               number(-12), number(1), number(12345678)});
}

TEST(DataItemTest, QuotedTexts) {
  // An unclosed quote runs to the record's end. The y behind "x" fails twice, so "after" is never
  // reached.
  expectReads(
      {"\"a, b\"  ,\"open", "\"x\"y", "after"},
      {text("a, b"), text("open"), textFails(DataStatus::syntax), textFails(DataStatus::syntax)});
}

TEST(DataItemTest, RewindGoesBackToTheFirstItem) {
  std::vector<std::string_view> records = {" ,1"};
  DataReader reader(records);
  float v = 0;
  ASSERT_EQ(reader.readNumber(v), DataStatus::ok);
  ASSERT_EQ(reader.readNumber(v), DataStatus::ok);
  ASSERT_EQ(reader.readNumber(v), DataStatus::outOfData);
  reader.rewind();
  // v still holds 1 here, so the 0 below must come from a fresh read.
  ASSERT_EQ(reader.readNumber(v), DataStatus::ok);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(reader.readNumber(v), DataStatus::ok);
  EXPECT_EQ(v, 1);
}

TEST(DataItemTest, NoRecordsIsOutOfData) {
  DataReader reader({});
  std::string t;
  EXPECT_EQ(reader.readText(t), DataStatus::outOfData);
}

}  // namespace
}  // namespace zonedial
