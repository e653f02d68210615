#include "directory/prefix_lookup.h"

#include <array>
#include <string>
#include <string_view>

#include "directory/directory_stream.h"

namespace zonedial {

namespace {

struct HomeArea {
  std::string_view code;
  std::string_view sentinel;
};

// Orders 1 to 13; every other HomeCode, "YL" among them, falls through to the last list.
constexpr std::array<HomeArea, 13> kHomeAreas = {{
    {"A", "dog"},
    {"B", "cat"},
    {"BP", "cat"},
    {"C", "cat"},
    {"F", "cat"},
    {"GG", "cat"},
    {"I", "cat"},
    {"NB", "cat"},
    {"O", "cat"},
    {"P", "cat"},
    {"SA", "cat"},
    {"S", "cat"},
    {"T", "cat"},
}};
constexpr std::string_view kLastSentinel = "cat";

void skipTo(Console& console, std::string_view sentinel) {
  while (console.readDataText() != sentinel) {
  }
}

Entry scanFor(Program& program, std::string_view sentinel) {
  for (;;) {
    const std::string item = program.console.readDataText();
    if (item == program.cityName) return Entry::showLocal;
    if (item == sentinel) return Entry::showNotLocal;
  }
}

}  // namespace

Entry findCity(Program& program) {
  for (int list = 1; list <= kPrefixLists; ++list) {
    program.cityName = std::string(prefixListCity(list));
    const auto terminator = static_cast<float>(-list);
    for (;;) {
      const float item = program.console.readDataNumber();
      if (item == program.prefix) return Entry::checkLocalArea;
      if (item == terminator) break;
    }
  }
  return Entry::showNotLocal;
}

Entry checkLocalArea(Program& program) {
  for (const HomeArea& area : kHomeAreas) {
    if (program.HomeCode == area.code) return scanFor(program, area.sentinel);
    skipTo(program.console, area.sentinel);
  }
  return scanFor(program, kLastSentinel);
}

Entry showNotLocal(Program& program) {
  Console& console = program.console;
  console.printNumber(program.prefix);
  console.printLine("is not in your calling district!");
  console.pauseCount(2000);
  return Entry::askPrefix;
}

}  // namespace zonedial
