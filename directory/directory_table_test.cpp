/*
 * Checks the table's lookups on ten hand-made items, by following the links from a value's first
 * position to its last. The items are built directly, so the results don't depend on the stream or
 * on how its texts are parsed.
 */
#include "directory/directory_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace zonedial {
namespace {

TableItem number(const char* text, float value) {
  return {text, value, true};
}
TableItem word(const char* text) {
  return {text, 0, false};
}

using Positions = std::vector<std::size_t>;

// Every position of a value, as its first one and the links give them.
template <typename Next>
Positions chain(const DirectoryTable& table, std::size_t at, Next next) {
  Positions all;
  // The links give size() after the last position, which ends the loop; a value that is absent
  // starts there and yields an empty list.
  for (; at < table.size(); at = next(at)) all.push_back(at);
  return all;
}

TEST(DirectoryTableTest, EachValueLeadsThroughItsPositions) {
  // The comments give each item's position, which the expected lists below refer to. Items 5 and 9
  // are equal as numbers but differ as texts.
  const DirectoryTable table({
      number("7", 7),        // 0
      word("cat"),           // 1
      number("7", 7),        // 2
      number("-1", -1),      // 3
      word("dog"),           // 4
      number("0", -0.0F),    // 5
      number("2.5", 2.5F),   // 6
      word("cat"),           // 7
      number("5000", 5000),  // 8
      number("", 0),         // 9
  });
  const auto sameNumber = [&](std::size_t at) { return table.nextSameNumber(at); };
  const auto sameText = [&](std::size_t at) { return table.nextSameText(at); };
  const struct {
    float value;
    Positions positions;
  } numbers[] = {
      {7, {0, 2}}, {-1, {3}},   {0, {5, 9}}, {-0.0F, {5, 9}},  // -0 is 0
      {2.5F, {6}}, {5000, {8}}, {8, {}},     {2, {}},         {-30, {}},
  };
  for (const auto& c : numbers) {
    EXPECT_EQ(chain(table, table.firstNumber(c.value), sameNumber), c.positions) << c.value;
  }
  // Number items are found by their text too, so "7" gives 0 and 2; "ca" must not match "cat".
  const struct {
    const char* text;
    Positions positions;
  } texts[] = {{"cat", {1, 7}}, {"7", {0, 2}}, {"", {9}}, {"0", {5}}, {"ca", {}}};
  for (const auto& c : texts) {
    EXPECT_EQ(chain(table, table.firstText(c.text), sameText), c.positions) << c.text;
  }
  // Pairs of a start and the position expected. From 8 on only numbers follow, giving 10, the
  // size; starting at 10 itself is allowed as well.
  const std::size_t nonNumbers[][2] = {{0, 1}, {1, 1}, {2, 4}, {5, 7}, {8, 10}, {10, 10}};
  for (const auto& [from, found] : nonNumbers) EXPECT_EQ(table.nextNonNumber(from), found) << from;
}

}  // namespace
}  // namespace zonedial
