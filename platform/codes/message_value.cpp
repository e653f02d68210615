/*
 * Shortens and escapes text for messages, working one decoded UTF-8 character at a time. Cutting
 * comes before quoting, so the limit counts characters of the value and not the longer escapes.
 */
#include "platform/codes/message_value.h"

#include <cstdio>

#include "platform/codes/cp437.h"

namespace zonedial::platform {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The bytes of the first `characters` characters of `utf8`.
std::size_t bytesOfCharacters(std::string_view utf8, std::size_t characters) {
  std::size_t at = 0;
  // Stops at the limit or the end of the text, so a huge value costs no more than a short one.
  for (std::size_t taken = 0; taken < characters && at < utf8.size(); ++taken) {
    at += decodeUtf8(utf8.substr(at)).size;
  }
  return at;
}

void appendEscapedBytes(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) {
    char escaped[8];
    // Without the cast, a byte such as 0xFF could be negative and print as ffffffff.
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
    out += escaped;
  }
}

bool controlPoint(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point < 0xA0);
}

}  // namespace

std::string quotedValue(std::string_view utf8) {
  return quotedWhole(messageValue(utf8));
}

std::string quotedWhole(std::string_view utf8) {
  std::string out = "'";
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Step step = decodeUtf8(rest);
    const std::string_view bytes = rest.substr(0, step.size);
    // U+FFFD can also be genuine text, so only a result whose bytes are not its own encoding
    // counts as malformed.
    const bool malformed = step.point == 0xFFFD && bytes != "\uFFFD";
    if (malformed || controlPoint(step.point)) {
      appendEscapedBytes(out, bytes);
    } else if (bytes == "\\" || bytes == "'") {
      out.append("\\").append(bytes);
    } else {
      out += bytes;
    }
    rest.remove_prefix(step.size);
  }
  return out + "'";
}

std::string messageValue(std::string_view utf8) {
  if (bytesOfCharacters(utf8, kMessageValueLength) == utf8.size()) return std::string(utf8);
  // Keeps 39 characters, leaving the fortieth place for the ellipsis.
  const std::size_t kept = bytesOfCharacters(utf8, kMessageValueLength - 1);
  return std::string(utf8.substr(0, kept)).append(kEllipsis);
}

}  // namespace zonedial::platform
