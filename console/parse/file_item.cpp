#include "console/parse/file_item.h"

namespace zonedial {
namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;

// The next byte, or kEnd where the data ends (physically or at a byte 26).
int peekData(ByteSource& in) {
  const int byte = in.peek();
  return byte == kCtrlZ ? kEnd : byte;
}

// After a line's CR, its LF belongs to the same line end.
void takeLineFeedAfterCr(ByteSource& in) {
  if (peekData(in) == '\n') in.get();
}

std::string quotedItem(ByteSource& in) {
  in.get();  // the opening quote
  std::string item;
  for (int byte = peekData(in); byte != kEnd && byte != '"'; byte = peekData(in)) {
    item += static_cast<char>(in.get());
  }
  if (peekData(in) == '"') in.get();
  while (peekData(in) == ' ') in.get();
  const int next = peekData(in);
  if (next == ',' || next == '\n') {
    in.get();
  } else if (next == '\r') {
    in.get();
    takeLineFeedAfterCr(in);
  }
  return item;
}

std::string plainItem(ByteSource& in) {
  std::string item;
  for (int byte = peekData(in); byte != kEnd; byte = peekData(in)) {
    in.get();
    if (byte == ',') break;
    if (byte == '\r') {
      takeLineFeedAfterCr(in);
      break;
    }
    if (byte == '\n' || byte == 0) continue;
    if (item.empty() && (byte == '\t' || byte == ' ')) continue;
    item += static_cast<char>(byte);
  }
  item.erase(item.find_last_not_of(' ') + 1);
  return item;
}

}  // namespace

std::optional<std::string> readFileItem(ByteSource& in) {
  while (peekData(in) == ' ') in.get();
  const int first = peekData(in);
  if (first == kEnd) return std::nullopt;
  return first == '"' ? quotedItem(in) : plainItem(in);
}

bool atEndOfData(ByteSource& in) {
  return peekData(in) == kEnd;
}

std::size_t byteOrderMarkLength(std::string_view firstBytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return firstBytes.starts_with(kMark) ? kMark.size() : 0;
}

}  // namespace zonedial
