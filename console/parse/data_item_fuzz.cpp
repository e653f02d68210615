// Any records, read as numbers or texts in any order, end in "Out of DATA"
// within a bounded number of reads; a failed read moves nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/parse/data_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zonedial;
  if (size == 0) return 0;
  const uint8_t choices = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> records;
  for (std::size_t start = 0;;) {
    const std::size_t cut = bytes.find('\r', start);
    records.push_back(bytes.substr(start, cut == std::string_view::npos ? cut : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  DataReader reader(records);
  for (std::size_t read = 0;; ++read) {
    if (read > bytes.size() + records.size() + 1) __builtin_trap();
    float number = 0;
    std::string text;
    const bool asText = (choices >> (read % 8)) & 1;
    const DataStatus status = asText ? reader.readText(text) : reader.readNumber(number);
    if (status == DataStatus::outOfData) break;
    if (status == DataStatus::syntax) {
      // The position has not moved: the same read fails the same way.
      const DataStatus again = asText ? reader.readText(text) : reader.readNumber(number);
      if (again != DataStatus::syntax) __builtin_trap();
      break;
    }
  }
  return 0;
}
