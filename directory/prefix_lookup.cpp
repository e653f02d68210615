#include "directory/prefix_lookup.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory/directory_stream.h"
#include "directory/directory_table.h"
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

// The screens' items: every read goes through the console and its error trap.
class ConsoleItems : public DirectoryItems {
 public:
  explicit ConsoleItems(Console& console) : console_(console) {}
  float number() override { return console_.readDataNumber(); }
  std::string text() override { return console_.readDataText(); }

 private:
  Console& console_;
};

// Compared in place, without a call: the texts a walk seeks are short.
bool sameShortText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The parsed stream walked from its first item, each wait for one of two
// items through the table's index. The walks never read past the final
// "cat", so a failure here is a fault in the stream itself.
class StreamItems : public DirectoryItems {
 public:
  float number() override {
    const TableItem& item = next();
    if (!item.isNumber) throw notANumber();
    return item.number;
  }
  std::string text() override { return next().text; }
  bool numbersUntil(float wanted, float orElse) override {
    // The wanted number is the same for every list of a walk; the other,
    // a list's end, is another each time.
    if (!(wanted_.used && wanted_.value == wanted)) {
      wanted_ = {wanted, table_.firstNumber(wanted), true};
    }
    while (wanted_.at < at_) wanted_.at = table_.nextSameNumber(wanted_.at);
    const std::size_t found = std::min(wanted_.at, nextNumber(orElse));
    if (table_.nextNonNumber(at_) < found) throw notANumber();
    return take(found) == wanted_.at;
  }
  bool textsUntil(std::string_view wanted, std::string_view orElse) override {
    const std::size_t wantedAt = nextText(wanted);
    const bool one = wanted.data() == orElse.data() && wanted.size() == orElse.size();
    return take(one ? wantedAt : std::min(wantedAt, nextText(orElse))) == wantedAt;
  }

 private:
  // Where a value the walk seeks again and again (the prefix, a list's end,
  // a city) was last found: each is looked up in the index once a walk.
  template <typename Key>
  struct Sought {
    Key value{};  // a text is the table's own
    std::size_t at = 0;
    bool used = false;
  };

  static std::logic_error notANumber() {
    return std::logic_error("the directory stream has a text where a number is");
  }
  // Reads on to the item at `found` and gives its position.
  std::size_t take(std::size_t found) {
    if (found >= table_.size()) throw std::logic_error("the directory stream ends early");
    at_ = found + 1;
    return found;
  }
  const TableItem& next() { return table_[take(at_)]; }

  std::size_t nextNumber(float value) const {
    std::size_t at = table_.firstNumber(value);
    while (at < at_) at = table_.nextSameNumber(at);
    return at;
  }
  std::size_t nextText(std::string_view text) {
    auto slot = std::find_if(
        sought_.begin(), sought_.end(),
        [&](const Sought<std::string_view>& s) { return s.used && sameShortText(s.value, text); });
    if (slot == sought_.end()) {
      const std::size_t first = table_.firstText(text);
      if (first == table_.size()) return first;
      slot = sought_.begin() + static_cast<std::ptrdiff_t>(replaced_++ % sought_.size());
      *slot = {table_[first].text, first, true};
    }
    while (slot->at < at_) slot->at = table_.nextSameText(slot->at);
    return slot->at;
  }

  const DirectoryTable& table_ = DirectoryTable::stream();
  std::size_t at_ = 0;
  std::array<Sought<std::string_view>, 3> sought_{};
  std::size_t replaced_ = 0;
  Sought<float> wanted_;
};

}  // namespace

bool DirectoryItems::numbersUntil(float wanted, float orElse) {
  for (;;) {
    const float item = number();
    if (item == wanted) return true;
    if (item == orElse) return false;
  }
}

bool DirectoryItems::textsUntil(std::string_view wanted, std::string_view orElse) {
  for (;;) {
    const std::string item = text();
    if (item == wanted) return true;
    if (item == orElse) return false;
  }
}

bool walkPrefixLists(DirectoryItems& items, float prefix, std::string& cityName) {
  for (int list = 1;; ++list) {
    const bool found = items.numbersUntil(prefix, static_cast<float>(-list));
    if (found || list == kPrefixLists) {
      cityName.assign(prefixListCity(list));
      return found;
    }
  }
}

bool walkLocalAreas(DirectoryItems& items, std::string_view homeCode, std::string_view cityName) {
  for (std::size_t order = 0; order < kTestedHomeAreas; ++order) {
    if (homeCode == kHomeAreas[order].code) return items.textsUntil(cityName, listEnd(order));
    items.textsUntil(listEnd(order), listEnd(order));  // on past the list
  }
  return items.textsUntil(cityName, listEnd(kHomeAreas.size() - 1));
}

std::span<const std::string_view> homeCodes() {
  return kHomeCodes;
}

PrefixAnswer lookUpPrefix(float prefix, std::string_view homeCode) {
  StreamItems items;
  PrefixAnswer answer;
  answer.found = walkPrefixLists(items, prefix, answer.city);
  if (!answer.found) {
    answer.city.clear();
    return answer;
  }
  answer.local = walkLocalAreas(items, homeCode, answer.city);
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
      // Must come before the range test: a terminator is negative and would be skipped there, and
      // the loop would run on into the next list.
      if (item == terminator) break;
      if (item < kLowest || item > kHighest) continue;
      const PrefixAnswer answer = lookUpPrefix(item, homeCode);
      // If a number stood in two lists, the lookup would give the first one's city; comparing the
      // cities keeps it out of the second.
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
