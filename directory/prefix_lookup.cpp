#include "directory/prefix_lookup.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/parse/data_item.h"
#include "directory/directory_stream.h"
#include "directory/home_areas.h"

namespace zonedial {

namespace {

// Orders 1 to 13 are tested; every other HomeCode, "YL" among them, falls
// through to the last list, so the fourteenth area is never compared.
constexpr std::size_t kTestedHomeAreas = 13;

// The text that ends the local-area list of the area in `order`: the stream
// ends the first list with "dog" and every later one with "cat".
std::string_view listEnd(std::size_t order) {
  return order == 0 ? "dog" : "cat";
}

constexpr std::array<std::string_view, kHomeAreas.size()> kHomeCodes = [] {
  std::array<std::string_view, kHomeAreas.size()> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kHomeAreas[i].code;
  return codes;
}();

void skipTo(DirectoryItems& items, std::string_view sentinel) {
  while (items.text() != sentinel) {
  }
}

bool scanFor(DirectoryItems& items, std::string_view cityName, std::string_view sentinel) {
  for (;;) {
    const std::string item = items.text();
    if (item == cityName) return true;
    if (item == sentinel) return false;
  }
}

// The screens' items: every read goes through the console and its error trap.
class ConsoleItems : public DirectoryItems {
 public:
  explicit ConsoleItems(Console& console) : console_(console) {}
  float number() override { return console_.readDataNumber(); }
  std::string text() override { return console_.readDataText(); }

 private:
  Console& console_;
};

// One item of the stream as both reads give it.
struct TableItem {
  std::string text;
  float number = 0;
  bool isNumber = false;
};

// The stream parsed once, by the console's own data rules, for the command
// line's many lookups in one run. Each item's number is parsed from its text
// alone, as the data reader would parse it in place.
const std::vector<TableItem>& directoryTable() {
  static const std::vector<TableItem> table = [] {
    std::vector<TableItem> items;
    DataReader reader(directoryStream());
    for (std::string text; reader.readText(text) == DataStatus::ok;) {
      TableItem item{text};
      const std::string_view record[] = {item.text};
      DataReader one(record);
      item.isNumber = one.readNumber(item.number) == DataStatus::ok;
      items.push_back(std::move(item));
    }
    return items;
  }();
  return table;
}

// The parsed stream walked from its first item. The walks never read past
// the final "cat", so a failure here is a fault in the stream itself.
class StreamItems : public DirectoryItems {
 public:
  float number() override {
    const TableItem& item = next();
    if (!item.isNumber) throw std::logic_error("the directory stream has a text where a number is");
    return item.number;
  }
  std::string text() override { return next().text; }

 private:
  const TableItem& next() {
    if (at_ == table_.size()) throw std::logic_error("the directory stream ends early");
    return table_[at_++];
  }
  const std::vector<TableItem>& table_ = directoryTable();
  std::size_t at_ = 0;
};

}  // namespace

bool walkPrefixLists(DirectoryItems& items, float prefix, std::string& cityName) {
  for (int list = 1; list <= kPrefixLists; ++list) {
    cityName = std::string(prefixListCity(list));
    const auto terminator = static_cast<float>(-list);
    for (;;) {
      const float item = items.number();
      if (item == prefix) return true;
      if (item == terminator) break;
    }
  }
  return false;
}

bool walkLocalAreas(DirectoryItems& items, std::string_view homeCode, std::string_view cityName) {
  for (std::size_t order = 0; order < kTestedHomeAreas; ++order) {
    if (homeCode == kHomeAreas[order].code) return scanFor(items, cityName, listEnd(order));
    skipTo(items, listEnd(order));
  }
  return scanFor(items, cityName, listEnd(kHomeAreas.size() - 1));
}

std::span<const std::string_view> homeCodes() {
  return kHomeCodes;
}

PrefixAnswer lookUpPrefix(float prefix, std::string_view homeCode) {
  StreamItems items;
  PrefixAnswer answer;
  std::string cityName;
  answer.found = walkPrefixLists(items, prefix, cityName);
  if (!answer.found) return answer;
  answer.city = cityName;
  answer.local = walkLocalAreas(items, homeCode, cityName);
  return answer;
}

std::vector<CityPrefixes> localPrefixes(std::string_view homeCode) {
  constexpr float kLowest = 100, kHighest = 999;  // what the prompt hands over
  StreamItems items;
  std::vector<CityPrefixes> cities;
  for (int list = 1; list <= kPrefixLists; ++list) {
    CityPrefixes city{std::string(prefixListCity(list)), {}};
    const auto terminator = static_cast<float>(-list);
    for (;;) {
      const float item = items.number();
      if (item == terminator) break;
      if (item < kLowest || item > kHighest) continue;
      const PrefixAnswer answer = lookUpPrefix(item, homeCode);
      if (answer.local && answer.city == city.city) city.prefixes.push_back(static_cast<int>(item));
    }
    if (!city.prefixes.empty()) cities.push_back(std::move(city));
  }
  return cities;
}

Step findCity(SessionState& session) {
  ConsoleItems items(session.console);
  return walkPrefixLists(items, session.prefix, session.cityName) ? Step::checkLocalArea
                                                                  : Step::showNotLocal;
}

Step checkLocalArea(SessionState& session) {
  ConsoleItems items(session.console);
  return walkLocalAreas(items, session.HomeCode, session.cityName) ? Step::showLocal
                                                                   : Step::showNotLocal;
}

Step showNotLocal(SessionState& session) {
  Console& console = session.console;
  console.printNumber(session.prefix);
  console.printLine("is not in your calling district!");
  console.pauseCount(2000);
  return Step::askPrefix;
}

}  // namespace zonedial
