// Parsing the one item a prompt reads from the typed line (pure). Blanks are
// ignored anywhere in a number; a text item is taken as the prompt rules say.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zonedial {

enum class PromptStatus {
  ok,
  redo,      // anything left after the item, or no item of the kind: "Redo from start"
  overflow,  // outside the kind's range: "Overflow", then "Redo from start"
};

struct PromptNumber {
  PromptStatus status = PromptStatus::ok;
  float value = 0;
};
struct PromptInteger {
  PromptStatus status = PromptStatus::ok;
  int16_t value = 0;
};
struct PromptText {
  PromptStatus status = PromptStatus::ok;
  std::string value;
};

// Sign, digits, point and digits, exponent E or D; single precision. Empty line: 0.
PromptNumber parsePromptNumber(std::string_view line);
// As a number, then to the nearest integer, halves to even; -32768..32767.
PromptInteger parsePromptInteger(std::string_view line);
// Leading blanks skipped; quoted to the next quote or line end; else to a comma
// or the line end; trailing blanks removed. A comma after the item is "redo".
PromptText parsePromptText(std::string_view line);

}  // namespace zonedial
