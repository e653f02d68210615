// The values the settings files may hold, as the setup program offers them:
// the two display types and the fourteen home areas (directory/'s table).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "directory/home_areas.h"

namespace zonedial {

using Choice = NamedCode;

inline constexpr std::array<Choice, 2> kDisplayTypes = {{
    {"C", "colour text"},
    {"E", "graphics"},
}};

// The choice whose code `typed` is, in capitals or small letters, blanks
// around it ignored; nothing for any other text.
std::optional<Choice> findChoice(std::string_view typed, std::span<const Choice> choices);

// The choice whose code `typed` is exactly, in capitals or small letters:
// the command lines' rule, where a blank is part of what was typed.
std::optional<Choice> findCode(std::string_view typed, std::span<const Choice> choices);

// The codes of `choices` with a blank between them: "C E".
std::string codesOf(std::span<const Choice> choices);

}  // namespace zonedial
