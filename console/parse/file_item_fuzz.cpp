// Any file reads to its end without fault or overrun, each item taking at
// least one byte, so a reader loop always ends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/parse/file_item.h"

namespace {

class BytesSource : public zonedial::ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  int peek() override { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_]) : -1; }
  int get() override {
    const int byte = peek();
    if (byte >= 0) ++at_;
    return byte;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesSource in(std::string_view(reinterpret_cast<const char*>(data), size));
  while (!zonedial::atEndOfData(in)) {
    const std::size_t before = in.at();
    const auto item = zonedial::readFileItem(in);
    if (!item) break;
    if (in.at() == before || item->size() > size) __builtin_trap();
  }
  return 0;
}
