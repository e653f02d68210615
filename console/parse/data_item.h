// The program's built-in data records read one item at a time (pure). Each
// record is one line of comma-separated items; one read position.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zonedial {

enum class DataStatus {
  ok,
  outOfData,  // error 4: at the end of the data
  syntax,     // error 2: no comma or record's end behind the item
};

class DataReader {
 public:
  explicit DataReader(std::span<const std::string_view> records) : records_(records) {}

  // After a failure the position has not moved.
  DataStatus readNumber(float& out);
  DataStatus readText(std::string& out);
  void rewind() {
    record_ = 0;
    offset_ = 0;
  }

 private:
  std::span<const std::string_view> records_;
  std::size_t record_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace zonedial
