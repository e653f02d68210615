// readItem's syntax over the bytes of a sequential file (pure: the bytes come
// from a ByteSource). A byte 26 (Ctrl-Z) ends the data as the physical end does.
#pragma once

#include <optional>
#include <string>

namespace zonedial {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0-255) without taking it, or -1 at the physical end.
  virtual int peek() = 0;
  // Takes the next byte; -1 at the physical end.
  virtual int get() = 0;
};

// The next item, or nullopt when the end of the data comes before any byte
// other than blanks (error 62 for the caller).
std::optional<std::string> readFileItem(ByteSource& in);

// True when the next byte is the physical end or a byte 26.
bool atEndOfData(ByteSource& in);

}  // namespace zonedial
