/*
 * Turns a typed line into a number, an integer or a text, with a status that accepts it, asks for
 * it again or reports overflow. For numbers, the blanks are removed, numberLength checks the
 * syntax and normalises the exponent, and only a line that is a number throughout reaches strtof.
 * Integers go through the same path and are then rounded and range-checked. Texts are parsed from
 * the untouched line, since blanks inside them count.
 */
#include "console/parse/prompt_item.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zonedial {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// Only the space counts; a tab stays in the text, so a number with one is refused.
bool isBlank(char c) {
  return c == ' ';
}

// The line without its blanks, which a number ignores wherever they stand.
std::string withoutBlanks(std::string_view line) {
  std::string out;
  for (const char c : line) {
    if (!isBlank(c)) out += c;
  }
  return out;
}

// How many leading characters of `text` form a number, with the exponent
// letter D turned into E in `text`; 0 when no digit starts it.
std::size_t numberLength(std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" end with 0.
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // strtof does not take D as an exponent letter; after the change "25D-1" converts as 25E-1,
    // which is 2.5.
    text[i] = 'E';
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    // A bare "E" counts as an exponent of zero.
    if (j == exponentStart) {
      // Removes the letter and a lone sign so that the caller's comparison with text.size() still
      // works: "1E+" becomes "1" with length 1, while "1Ex" becomes "1x" and is refused for the
      // leftover x.
      text.erase(i, j - i);
      return i;
    }
    i = j;
  }
  return i;
}

}  // namespace

PromptNumber parsePromptNumber(std::string_view line) {
  std::string text = withoutBlanks(line);
  if (text.empty()) return {PromptStatus::ok, 0};
  const std::size_t length = numberLength(text);
  // Must come before strtof, which would accept a mere prefix such as the 12 of "12a", and also
  // words like "inf".
  if (length == 0 || length != text.size()) return {PromptStatus::redo, 0};
  errno = 0;
  const float value = std::strtof(text.c_str(), nullptr);
  // Only too large a magnitude is an overflow; one too small, such as "1e-60", is accepted as 0.
  if (std::isinf(value)) return {PromptStatus::overflow, 0};
  return {PromptStatus::ok, value};
}

PromptInteger parsePromptInteger(std::string_view line) {
  const PromptNumber number = parsePromptNumber(line);
  if (number.status != PromptStatus::ok) return {number.status, 0};
  const float rounded = std::nearbyint(number.value);  // the default rounding: halves to even
  // Tested after rounding, so "32767.4" passes and "32767.5", rounded to 32768, does not. It must
  // precede the cast, which is undefined for a value int16_t cannot hold.
  if (rounded < -32768.0f || rounded > 32767.0f) return {PromptStatus::overflow, 0};
  return {PromptStatus::ok, static_cast<int16_t>(rounded)};
}

PromptText parsePromptText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  std::string value;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    // With no closing quote the rest of the line is the value, commas and trailing blanks
    // included.
    if (close == std::string_view::npos) return {PromptStatus::ok, std::string(line.substr(i + 1))};
    value = std::string(line.substr(i + 1, close - i - 1));
    i = close + 1;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i < line.size()) return {PromptStatus::redo, {}};
    return {PromptStatus::ok, value};
  }
  const std::size_t comma = line.find(',', i);
  value = std::string(line.substr(i, comma == std::string_view::npos ? comma : comma - i));
  // For an empty or all-blank value the search gives npos, and npos + 1 wraps to 0, so everything
  // is erased.
  value.erase(value.find_last_not_of(' ') + 1);
  if (comma != std::string_view::npos) return {PromptStatus::redo, {}};
  return {PromptStatus::ok, value};
}

}  // namespace zonedial
