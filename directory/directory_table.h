// The DirectoryStream parsed once, by the console's own data rules, for the
// command line's many lookups in one run, with an index of its items by
// value: a walk waiting for one of two items finds the next of them without
// reading every item in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "directory/value_index.h"

namespace zonedial {

// One item of the stream as both reads give it. Its number is parsed from
// its text alone, as the data reader would parse it in place.
struct TableItem {
  std::string text;
  float number = 0;
  bool isNumber = false;
};

class DirectoryTable {
 public:
  explicit DirectoryTable(std::vector<TableItem> items);
  // The index points into the items.
  DirectoryTable(const DirectoryTable&) = delete;
  DirectoryTable& operator=(const DirectoryTable&) = delete;

  // The stream's table, built at its first use.
  static const DirectoryTable& stream();

  std::size_t size() const { return items_.size(); }
  const TableItem& operator[](std::size_t at) const { return items_[at]; }

  // Positions, size() for none: the first number item equal to `value`
  // (-0 is 0), the first item with the text, and the next item after `at`
  // with the same number (at a number item) or the same text.
  std::size_t firstNumber(float value) const { return numbers_.first(value); }
  std::size_t firstText(std::string_view text) const { return texts_.first(text); }
  std::size_t nextSameNumber(std::size_t at) const { return numbers_.next(at); }
  std::size_t nextSameText(std::size_t at) const { return texts_.next(at); }
  // The first item from `from` on that is no number; size() for none.
  std::size_t nextNonNumber(std::size_t from) const { return nextNonNumber_[from]; }

 private:
  std::vector<TableItem> items_;
  ValueIndex<float> numbers_;
  ValueIndex<std::string_view> texts_;
  std::vector<uint32_t> nextNonNumber_;  // one more than there are items
};

}  // namespace zonedial
