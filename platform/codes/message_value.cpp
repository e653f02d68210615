#include "platform/codes/message_value.h"

#include "platform/codes/cp437.h"

namespace zonedial::platform {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// The bytes of the first `characters` characters of `utf8`.
std::size_t bytesOfCharacters(std::string_view utf8, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < characters && at < utf8.size(); ++taken) {
    at += decodeUtf8(utf8.substr(at)).size;
  }
  return at;
}

}  // namespace

std::string messageValue(std::string_view utf8) {
  if (bytesOfCharacters(utf8, kMessageValueLength) == utf8.size()) return std::string(utf8);
  const std::size_t kept = bytesOfCharacters(utf8, kMessageValueLength - 1);
  return std::string(utf8.substr(0, kept)).append(kEllipsis);
}

}  // namespace zonedial::platform
