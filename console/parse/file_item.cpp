#include "console/parse/file_item.h"

#include <utility>

namespace zonedial {
namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;

// The next byte, or kEnd where the data ends (physically or at a byte 26).
int peekData(ByteSource& in) {
  const int byte = in.peek();
  return byte == kCtrlZ ? kEnd : byte;
}

// The screen's width: a dropped middle of a multiple of it keeps every
// later character in its column.
constexpr std::size_t kLineWidth = 80;

// An item's text as it grows, its middle dropped once it is long (see
// kItemHeadBytes), so that its memory stays bounded.
class ItemText {
 public:
  bool empty() const { return head_.empty(); }
  void add(char c) {
    if (head_.size() < kItemHeadBytes) {
      head_ += c;
      return;
    }
    tail_ += c;
    if (tail_.size() >= 2 * kItemTailBytes) dropMiddle();
  }
  void addBlanks(std::size_t count) {
    for (; count > 0; --count) add(' ');
  }
  std::string take() && {
    head_ += tail_;
    return std::move(head_);
  }

 private:
  // Keeps at least kItemTailBytes of the tail, less than a line more.
  void dropMiddle() {
    const std::size_t extra = tail_.size() - kItemTailBytes;
    tail_.erase(0, extra - extra % kLineWidth);
  }

  std::string head_;
  std::string tail_;
};

// Counts the bytes one item takes and calls the caller's check now and then.
class LongItemWatch {
 public:
  explicit LongItemWatch(const std::function<void()>& whileLong) : whileLong_(whileLong) {}
  void took() {
    if (++bytes_ % kItemCheckBytes == 0 && whileLong_) whileLong_();
  }

 private:
  const std::function<void()>& whileLong_;
  std::size_t bytes_ = 0;
};

// After a line's CR, its LF belongs to the same line end.
void takeLineFeedAfterCr(ByteSource& in) {
  if (peekData(in) == '\n') in.get();
}

std::string quotedItem(ByteSource& in, LongItemWatch& watch) {
  in.get();  // the opening quote
  ItemText item;
  for (int byte = peekData(in); byte != kEnd && byte != '"'; byte = peekData(in)) {
    item.add(static_cast<char>(in.get()));
    watch.took();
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
  return std::move(item).take();
}

std::string plainItem(ByteSource& in, LongItemWatch& watch) {
  ItemText item;
  // Blanks are added only when more follows, as trailing ones are removed.
  std::size_t blanks = 0;
  for (int byte = peekData(in); byte != kEnd; byte = peekData(in)) {
    in.get();
    watch.took();
    if (byte == ',') break;
    if (byte == '\r') {
      takeLineFeedAfterCr(in);
      break;
    }
    if (byte == '\n' || byte == 0) continue;
    if (item.empty() && (byte == '\t' || byte == ' ')) continue;
    if (byte == ' ') {
      ++blanks;
      continue;
    }
    item.addBlanks(std::exchange(blanks, 0));
    item.add(static_cast<char>(byte));
  }
  return std::move(item).take();
}

}  // namespace

std::optional<std::string> readFileItem(ByteSource& in, const std::function<void()>& whileLong) {
  LongItemWatch watch(whileLong);
  while (peekData(in) == ' ') {
    in.get();
    watch.took();
  }
  const int first = peekData(in);
  if (first == kEnd) return std::nullopt;
  return first == '"' ? quotedItem(in, watch) : plainItem(in, watch);
}

bool atEndOfData(ByteSource& in) {
  return peekData(in) == kEnd;
}

std::size_t byteOrderMarkLength(std::string_view firstBytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return firstBytes.starts_with(kMark) ? kMark.size() : 0;
}

}  // namespace zonedial
