// Any typed line parses without fault, and what is accepted keeps the rules:
// an unquoted text holds no comma, an integer is what its number rounds to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/parse/prompt_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zonedial;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const PromptNumber number = parsePromptNumber(line);
  if (number.status == PromptStatus::ok && !std::isfinite(number.value)) __builtin_trap();
  const PromptInteger integer = parsePromptInteger(line);
  if (integer.status == PromptStatus::ok &&
      (number.status != PromptStatus::ok || std::nearbyint(number.value) != integer.value)) {
    __builtin_trap();
  }
  const PromptText text = parsePromptText(line);
  const bool quoted = line.find_first_not_of(' ') != std::string_view::npos &&
                      line[line.find_first_not_of(' ')] == '"';
  if (text.status == PromptStatus::ok && !quoted && text.value.find(',') != std::string::npos) {
    __builtin_trap();
  }
  return 0;
}
