/*
 * Reads the built-in records through DataReader and checks their shape, their item counts, and
 * their content against the tables of the test fixture. The later tests fix how the reader and the
 * data fit together: empty items count as reads and give 0 as a number, the prefix part is read up
 * to -26 before texts begin, and a failed number read leaves the item for readText.
 */
#include "directory/directory_stream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/parse/data_item.h"
#include "directory/exchange_tables_test_fixture.h"

namespace zonedial {
namespace {

using testing::localAreaTable;
using testing::prefixTable;

// Every item of the stream read as a text, record by record, until the data ends.
std::vector<std::string> allItemsAsText() {
  DataReader reader(directoryStream());
  std::vector<std::string> items;
  std::string item;
  while (reader.readText(item) == DataStatus::ok) items.push_back(item);
  return items;
}

TEST(DirectoryStream, RecordShape) {
  const auto records = directoryStream();
  ASSERT_EQ(records.size(), 83u);
  int endingInComma = 0;
  for (std::string_view record : records) {
    EXPECT_EQ(record.substr(0, 2), " ,") << record;
    if (record.back() == ',') ++endingInComma;
  }
  // Nine of these are in the prefix part and 31 in the local-area part.
  EXPECT_EQ(endingInComma, 40);
  // The prefix part ends with the record that closes list 26.
  EXPECT_TRUE(records[35].ends_with("-26"));
}

TEST(DirectoryStream, ItemKindCounts) {
  int empty = 0, prefixes = 0, terminators = 0, names = 0, sentinels = 0;
  for (const std::string& item : allItemsAsText()) {
    // Order matters: an empty item or a sentinel that missed its own branch would fall through to
    // the names.
    if (item.empty()) {
      ++empty;
    } else if (item == "dog" || item == "cat") {
      ++sentinels;
    } else if (item[0] == '-') {
      ++terminators;
    } else if (std::isdigit(static_cast<unsigned char>(item[0]))) {
      ++prefixes;
    } else {
      ++names;
    }
  }
  // One empty item for each of the 83 records plus 40 for the trailing commas.
  EXPECT_EQ(empty, 123);
  EXPECT_EQ(prefixes, 394);
  EXPECT_EQ(terminators, 26);
  EXPECT_EQ(names, 181);
  EXPECT_EQ(sentinels, 14);
}

// The non-empty items, in order, are exactly the tables written out by hand.
TEST(DirectoryStream, ItemsFollowTheTables) {
  std::vector<std::string> expected;
  for (std::size_t k = 0; k < prefixTable().size(); ++k) {
    for (int prefix : prefixTable()[k].prefixes) expected.push_back(std::to_string(prefix));
    // The cast comes before the minus because k is unsigned; k = 0 gives -1 and k = 25 gives -26.
    expected.push_back(std::to_string(-static_cast<int>(k) - 1));
  }
  for (const auto& area : localAreaTable()) {
    for (auto name : area.names) expected.emplace_back(name);
    expected.emplace_back(area.sentinel);
  }
  std::vector<std::string> actual;
  for (auto& item : allItemsAsText()) {
    if (!item.empty()) actual.push_back(item);
  }
  EXPECT_EQ(actual, expected);
}

TEST(DirectoryStream, CityNamesFollowThePrefixTable) {
  for (int k = 1; k <= kPrefixLists; ++k) {
    EXPECT_EQ(prefixListCity(k), prefixTable()[static_cast<std::size_t>(k - 1)].city);
  }
}

TEST(DirectoryStream, HeadReadsAsNumbers) {
  DataReader reader(directoryStream());
  const std::vector<float> expected = {0, 1, 237, 239};
  for (float want : expected) {
    // An empty item reads as 0, so starting from -99 shows that the reader really stored a value.
    float got = -99;
    ASSERT_EQ(reader.readNumber(got), DataStatus::ok);
    EXPECT_EQ(got, want);
  }
}

TEST(DirectoryStream, PrefixPartTakes465NumberReads) {
  DataReader reader(directoryStream());
  float value = 0;
  int reads = 0;
  do {
    ASSERT_EQ(reader.readNumber(value), DataStatus::ok) << "after " << reads << " reads";
    ++reads;
  } while (value != -26);
  // 394 prefixes, 26 terminators and 45 empty items, which come from 36 records and 9 trailing
  // commas.
  EXPECT_EQ(reads, 465);
  std::string text;
  ASSERT_EQ(reader.readText(text), DataStatus::ok);
  EXPECT_EQ(text, "");
  ASSERT_EQ(reader.readText(text), DataStatus::ok);
  EXPECT_EQ(text, "Anaheim");
}

// A record ending in a comma gives one more empty item before the next record's own.
TEST(DirectoryStream, TrailingCommaGivesAnEmptyItem) {
  DataReader reader(directoryStream());
  float value = 0;
  do {
    ASSERT_EQ(reader.readNumber(value), DataStatus::ok);
  } while (value != 778);
  std::vector<float> next(3);
  for (float& v : next) ASSERT_EQ(reader.readNumber(v), DataStatus::ok);
  EXPECT_EQ(next, (std::vector<float>{0, 0, 802}));
}

TEST(DirectoryStream, NamesDoNotReadAsNumbers) {
  DataReader reader(directoryStream());
  float value = 0;
  do {
    ASSERT_EQ(reader.readNumber(value), DataStatus::ok);
  } while (value != -26);
  ASSERT_EQ(reader.readNumber(value), DataStatus::ok);  // the record's empty first item
  // The refused name is not consumed; the text read below still finds it.
  EXPECT_EQ(reader.readNumber(value), DataStatus::syntax);
  std::string text;
  ASSERT_EQ(reader.readText(text), DataStatus::ok);
  EXPECT_EQ(text, "Anaheim");
}

TEST(DirectoryStream, EndsAfterTheLastSentinel) {
  DataReader reader(directoryStream());
  std::string text, last;
  while (reader.readText(text) == DataStatus::ok) last = text;
  EXPECT_EQ(last, "cat");
  // The loop has already met the end once; reading again must still report it.
  EXPECT_EQ(reader.readText(text), DataStatus::outOfData);
}

}  // namespace
}  // namespace zonedial
