// The fourteen home areas a settings file may name: each code (the initials
// of its city) with the city's name, in the order the local-area lists of
// the DirectoryStream follow them. The lookup walks them in this order; the
// setup program offers them; the one-shot answers check codes against them.
#pragma once

#include <array>
#include <string_view>

namespace zonedial {

// A code a settings file may hold, and what it stands for.
struct NamedCode {
  std::string_view code;
  std::string_view name;
};

inline constexpr std::array<NamedCode, 14> kHomeAreas = {{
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

}  // namespace zonedial
