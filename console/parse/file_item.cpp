#include "console/parse/file_item.h"

#include <algorithm>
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
  void add(std::string_view run) {
    const std::size_t headRoom = kItemHeadBytes - std::min(head_.size(), kItemHeadBytes);
    head_.append(run.substr(0, headRoom));
    run.remove_prefix(std::min(run.size(), headRoom));
    // The tail grows to twice its size at most, as byte by byte.
    while (!run.empty()) {
      const std::size_t take = std::min(run.size(), 2 * kItemTailBytes - tail_.size());
      tail_.append(run.substr(0, take));
      run.remove_prefix(take);
      if (tail_.size() >= 2 * kItemTailBytes) dropMiddle();
    }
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
  void took(std::size_t count = 1) {
    if (count == 0) return;
    bytes_ += count;
    if (bytes_ % kItemCheckBytes == 0 && whileLong_) whileLong_();
  }
  // Bytes that can be taken before the next check is due.
  std::size_t untilCheck() const { return kItemCheckBytes - bytes_ % kItemCheckBytes; }

 private:
  const std::function<void()>& whileLong_;
  std::size_t bytes_ = 0;
};

// Where a quoted item's text stops: its closing quote or a byte 26.
std::size_t quotedTextStop(std::string_view bytes) {
  const std::size_t quote = bytes.find('"');
  const std::size_t ctrlZ = bytes.substr(0, quote).find(static_cast<char>(kCtrlZ));
  return ctrlZ != std::string_view::npos ? ctrlZ : quote;
}

// After a line's CR, its LF belongs to the same line end.
void takeLineFeedAfterCr(ByteSource& in) {
  if (peekData(in) == '\n') in.get();
}

std::string quotedItem(ByteSource& in, LongItemWatch& watch) {
  in.get();  // the opening quote
  ItemText item;
  // Up to the closing quote or the end of the data, a run at a time.
  for (std::string_view ahead = in.ahead(); !ahead.empty(); ahead = in.ahead()) {
    const std::size_t stop = quotedTextStop(ahead);
    const std::string_view run = ahead.substr(0, std::min(stop, watch.untilCheck()));
    item.add(run);
    in.skip(run.size());
    watch.took(run.size());
    if (run.size() == stop) break;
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
