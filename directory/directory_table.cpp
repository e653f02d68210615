/*
 * Parses the built-in stream into items once and indexes them by number, by text and by the next
 * item that is no number. The indexes read items_ through callbacks, so it must be initialised
 * before them.
 */
#include "directory/directory_table.h"

#include "console/parse/data_item.h"
#include "directory/directory_stream.h"

namespace zonedial {

namespace {

std::vector<TableItem> parsedStream() {
  std::vector<TableItem> items;
  DataReader reader(directoryStream());
  for (std::string text; reader.readText(text) == DataStatus::ok;) {
    TableItem item{text};
    const std::string_view record[] = {item.text};
    DataReader one(record);
    // A second reader over this one text tries it as a number, leaving the main reader's place in
    // the stream untouched.
    item.isNumber = one.readNumber(item.number) == DataStatus::ok;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

DirectoryTable::DirectoryTable(std::vector<TableItem> items)
    : items_(std::move(items)),
      numbers_(
          items_.size(), [&](std::size_t at) { return items_[at].number; },
          [&](std::size_t at) { return items_[at].isNumber; }),
      texts_(
          items_.size(), [&](std::size_t at) { return std::string_view(items_[at].text); },
          [](std::size_t) { return true; }),
      nextNonNumber_(items_.size() + 1, static_cast<uint32_t>(items_.size())) {
  // Filled from the back, since a number item copies the answer of the item after it; the extra
  // last slot holds size() for "none".
  for (std::size_t at = items_.size(); at-- > 0;) {
    nextNonNumber_[at] = items_[at].isNumber ? nextNonNumber_[at + 1] : static_cast<uint32_t>(at);
  }
}

const DirectoryTable& DirectoryTable::stream() {
  static const DirectoryTable table(parsedStream());
  return table;
}

}  // namespace zonedial
