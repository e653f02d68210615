/*
 * Matches typed text against a table of codes, with findCode adding a stricter test in front of
 * findChoice.
 */
#include "settings/setting_choices.h"

#include <algorithm>
#include <cctype>

namespace zonedial {

namespace {

// Trims blanks only, not tabs, so " sa " gives "SA"; text of nothing but blanks gives an empty
// string.
std::string capitals(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string out(text);
  // toupper is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<Choice> findChoice(std::string_view typed, std::span<const Choice> choices) {
  const std::string code = capitals(typed);
  const auto found = std::find_if(choices.begin(), choices.end(),
                                  [&](const Choice& choice) { return choice.code == code; });
  if (found == choices.end()) return std::nullopt;
  return *found;
}

std::optional<Choice> findCode(std::string_view typed, std::span<const Choice> choices) {
  // Must come before findChoice, which would trim the blank away: "SA " is refused here but found
  // there.
  if (typed.find(' ') != std::string_view::npos) return std::nullopt;
  return findChoice(typed, choices);
}

std::string codesOf(std::span<const Choice> choices) {
  std::string codes;
  for (const Choice& choice : choices) {
    if (!codes.empty()) codes += ' ';
    codes += choice.code;
  }
  return codes;
}

}  // namespace zonedial
