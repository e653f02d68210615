// readItem's syntax over the bytes of a sequential file (pure: the bytes come
// from a ByteSource). A byte 26 (Ctrl-Z) ends the data as the physical end does.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zonedial {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0-255) without taking it, or -1 at the physical end.
  virtual int peek() = 0;
  // Takes the next byte; -1 at the physical end.
  virtual int get() = 0;
  // The bytes that can be had at once, from the next one on (empty only at
  // the physical end), and taking `count` of them: a long item is read a run
  // at a time, not byte by byte.
  virtual std::string_view ahead() = 0;
  virtual void skip(std::size_t count) = 0;
};

// Bytes held in memory, for a whole short file or a test.
class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int peek() override { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_]) : -1; }
  int get() override {
    const int byte = peek();
    if (byte >= 0) ++at_;
    return byte;
  }
  std::string_view ahead() override { return std::string_view(bytes_).substr(at_); }
  void skip(std::size_t count) override { at_ += count; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// The next item, or nullopt when the end of the data comes before any byte
// other than blanks (error 62 for the caller).
//
// An item has no length limit, but what it shows does: on the 80x25 screen
// a long item leaves only its last 2000 characters, at columns set by its
// length modulo 80. So an item longer than kItemHeadBytes + kItemTailBytes
// comes back with its first kItemHeadBytes and at least its last
// kItemTailBytes, and without a middle whose length is a multiple of 80:
// printed, it leaves the screen exactly as the whole item would, and a file
// of any size reads in bounded memory. Shorter items come back whole.
//
// `whileLong`, when given, is called after every kItemCheckBytes bytes of one
// item, so that the read of a huge item can look for a signal or a break; it
// may throw, and then the item is lost and `in` is not touched again.
inline constexpr std::size_t kItemHeadBytes = 64 * 1024;
inline constexpr std::size_t kItemTailBytes = 64 * 1024;
inline constexpr std::size_t kItemCheckBytes = 1024 * 1024;
std::optional<std::string> readFileItem(ByteSource& in,
                                        const std::function<void()>& whileLong = {});

// True when the next byte is the physical end or a byte 26.
bool atEndOfData(ByteSource& in);

// How many of a file's first bytes are no part of its data: 3 for the UTF-8
// byte-order mark (EF BB BF) that some editors put first, else 0. Every
// reader of a file skips them, so a value such a file holds reads the same.
std::size_t byteOrderMarkLength(std::string_view firstBytes);

}  // namespace zonedial
