/*
 * Splits the terminal's input into replies and typed keys. Each feed appends to a held buffer and
 * scans it: plain bytes go to the keys, a complete reply is parsed into the results, and an
 * incomplete sequence stays held for the next feed. Calling finish turns whatever is still held
 * into keys, so it belongs after the last feed and before the keys are taken.
 */
#include "frontends/terminal/pixels/terminal_replies.h"

#include <charconv>
#include <vector>

namespace zonedial::platform {
namespace {

constexpr char kEsc = '\x1b';

bool isParameter(char c) {
  return (c >= '0' && c <= '9') || c == ';';
}

// Splits at semicolons. An empty field counts as 0, also at the end, so "62;" gives 62 and 0, and
// empty text gives a single 0.
std::vector<int> numbers(std::string_view text) {
  std::vector<int> out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(';', at), text.size());
    int value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    out.push_back(value);
    at = end + 1;
  }
  return out;
}

// APC G <keys> ; <message> ST.
void takeGraphicsReply(std::string_view body, TerminalReplies& replies) {
  const size_t semicolon = body.find(';');
  const std::string_view keys = body.substr(0, semicolon);
  const std::string_view message =
      semicolon == std::string_view::npos ? std::string_view{} : body.substr(semicolon + 1);
  const std::string ours = "i=" + std::to_string(kQueryImageId);
  bool named = false;
  size_t at = 0;
  while (at <= keys.size()) {
    const size_t end = std::min(keys.find(',', at), keys.size());
    // Whole keys are compared, so "i=3" does not pass for "i=31".
    named = named || keys.substr(at, end - at) == ours;
    at = end + 1;
  }
  if (named && message == "OK") replies.kittyGraphics = true;
}

}  // namespace

long ReplyReader::replyLength(size_t at) {
  const std::string_view rest = std::string_view(held_).substr(at);
  if (rest.size() < 2) return -1;
  if (rest[1] == '_') {
    if (rest.size() < 3) return -1;
    if (rest[2] != 'G') return 0;
    // The terminator may itself be cut between its two bytes; until both are there the reply
    // counts as incomplete.
    const size_t end = rest.find("\x1b\\", 3);
    return end == std::string_view::npos ? -1 : static_cast<long>(end + 2);
  }
  if (rest[1] != '[') return 0;
  size_t i = 2;
  const bool privateMark = i < rest.size() && rest[i] == '?';
  if (privateMark) ++i;
  while (i < rest.size() && isParameter(rest[i])) ++i;
  if (i == rest.size()) return -1;
  const char final = rest[i];
  if (privateMark && final == 'c') return static_cast<long>(i + 1);
  // Requiring i > 2 means at least one parameter byte, so a bare CSI t stays a key.
  if (!privateMark && final == 't' && i > 2) return static_cast<long>(i + 1);
  return 0;
}

void ReplyReader::take(std::string_view reply) {
  if (reply[1] == '_') {
    // Drops the three bytes ESC _ G in front and the two-byte terminator behind. replyLength has
    // already made sure that both are present.
    takeGraphicsReply(reply.substr(3, reply.size() - 5), replies_);
    return;
  }
  const char final = reply.back();
  if (final == 'c') {
    replies_.attributes = true;
    const std::vector<int> values = numbers(reply.substr(3, reply.size() - 4));
    // The first number is the terminal's class; the attributes follow it.
    for (size_t i = 1; i < values.size(); ++i) replies_.sixel = replies_.sixel || values[i] == 4;
    return;
  }
  const std::vector<int> values = numbers(reply.substr(2, reply.size() - 3));
  // Size replies carry exactly three numbers, kind, height and width, with the height first; other
  // counts are dropped without becoming keys.
  if (values.size() != 3) return;
  if (values[0] == 6) {
    replies_.cellHeight = values[1];
    replies_.cellWidth = values[2];
  } else if (values[0] == 4) {
    replies_.areaHeight = values[1];
    replies_.areaWidth = values[2];
  }
}

void ReplyReader::scan() {
  size_t at = 0;
  while (at < held_.size()) {
    if (held_[at] != kEsc) {
      keys_ += held_[at++];
      continue;
    }
    const long length = replyLength(at);
    if (length < 0) break;
    if (length == 0) {
      // Just the escape becomes a key and scanning resumes at the next byte, so ESC ESC [?62c
      // yields one typed escape and still finds the reply.
      keys_ += held_[at++];
      continue;
    }
    take(std::string_view(held_).substr(at, static_cast<size_t>(length)));
    at += static_cast<size_t>(length);
  }
  // Everything before `at` has been sorted; what remains is an incomplete sequence or nothing.
  held_.erase(0, at);
}

void ReplyReader::feed(std::string_view bytes) {
  held_ += bytes;
  scan();
}

void ReplyReader::finish() {
  keys_ += held_;
  held_.clear();
}

std::string ReplyReader::takeKeys() {
  std::string keys;
  keys.swap(keys_);
  return keys;
}

}  // namespace zonedial::platform
