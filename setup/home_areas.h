// The values the settings files may hold, as the setup program offers them:
// the two display types and the fourteen home-area codes with their cities.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zonedial::setup {

struct Choice {
  std::string_view code;
  std::string_view name;
};

inline constexpr std::array<Choice, 2> kDisplayTypes = {{
    {"C", "colour text"},
    {"E", "graphics"},
}};

// In the order the program tests them; each is the initials of its city.
inline constexpr std::array<Choice, 14> kHomeAreas = {{
    {"A", "Anaheim"},
    {"B", "Brea"},
    {"BP", "Buena Park"},
    {"C", "Cypress"},
    {"F", "Fullerton"},
    {"GG", "Garden Grove"},
    {"I", "Irvine"},
    {"NB", "Newport Beach"},
    {"O", "Orange"},
    {"P", "Placentia"},
    {"SA", "Santa Ana"},
    {"S", "Silverado"},
    {"T", "Trabuco"},
    {"YL", "Yorba Linda"},
}};

// The choice whose code `typed` is, in capitals or small letters, blanks
// around it ignored; nothing for any other text.
std::optional<Choice> findChoice(std::string_view typed, std::span<const Choice> choices);

}  // namespace zonedial::setup
