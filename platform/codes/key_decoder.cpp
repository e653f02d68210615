/*
 * Splits a stream of terminal bytes into keys, whatever the size of the pieces it arrives in. New
 * bytes join those held over, and decodeAll takes one key's worth at a time from the front, going
 * to the escape or text decoder by the first byte. A return of 0 means the rest is incomplete and
 * stays held. Flushing runs the same path with final set, where no decoder returns 0, so nothing
 * remains held.
 */
#include "platform/codes/key_decoder.h"

#include <optional>

#include "platform/codes/cp437.h"
#include "platform/codes/keypad_keys.h"

namespace zonedial::platform {
namespace {

constexpr char kEsc = '\x1b';
// Longer than any sequence we know: beyond this, an ESC is only an Esc.
constexpr std::size_t kLongestSequence = 16;

// Shared by the ESC [ and ESC O forms, which use the same letters for these keys.
std::optional<uint8_t> finalKey(char final) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    default:
      return std::nullopt;
  }
}

std::optional<uint8_t> ss3Key(char final) {
  // P to S are consecutive, so the distance from P is the offset from F1: S gives kF1 + 3, which
  // is F4.
  if (final >= 'P' && final <= 'S') return static_cast<uint8_t>(scan::kF1 + (final - 'P'));
  return finalKey(final);
}

std::optional<uint8_t> tildeKey(std::string_view parameter) {
  struct Entry {
    std::string_view number;
    uint8_t scan;
  };
  static constexpr Entry kTable[] = {
      {"1", scan::kHome},    {"7", scan::kHome},    {"4", scan::kEnd},     {"8", scan::kEnd},
      {"2", scan::kInsert},  {"3", scan::kDelete},  {"5", scan::kPageUp},  {"6", scan::kPageDown},
      {"11", scan::kF1},     {"12", scan::kF1 + 1}, {"13", scan::kF1 + 2}, {"14", scan::kF1 + 3},
      {"15", scan::kF1 + 4}, {"17", scan::kF1 + 5}, {"18", scan::kF1 + 6}, {"19", scan::kF1 + 7},
      {"20", scan::kF1 + 8}, {"21", scan::kF1 + 9}, {"23", scan::kF11},    {"24", scan::kF12},
  };
  for (const Entry& entry : kTable) {
    // The parameter is compared as text and must match whole, so 1;5 or 16 finds no entry and the
    // caller reports Esc.
    if (entry.number == parameter) return entry.scan;
  }
  return std::nullopt;
}

// Bytes in a UTF-8 character from its lead byte; 1 for a byte that cannot lead.
std::size_t utf8Length(uint8_t lead) {
  // 0xC0, 0xC1 and anything above 0xF4 never begin valid UTF-8, so they count as single bytes and
  // are not held to wait for more.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Expects bytes to begin with ESC. It returns how many bytes it used, or 0, with no key added, to
// ask for more input. Where it gives up through plainEsc it uses the ESC alone, and the bytes
// after it are decoded afresh as ordinary input.
std::size_t decodeEscape(std::string_view bytes, KeyQueue& out, bool final) {
  const auto plainEsc = [&out] {
    out.push_back(Key::character(ascii::kEscape));
    return std::size_t{1};
  };
  if (bytes.size() < 2) return final ? plainEsc() : 0;
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) return final ? plainEsc() : 0;
    const char last = bytes[2];
    if (last < 0x40 || last > 0x7E) return plainEsc();
    if (const auto scanCode = ss3Key(last)) {
      out.push_back(Key::extended(*scanCode));
    } else {
      // A letter that names no key still uses up all three bytes, so only Esc appears and the
      // letter is not typed.
      out.push_back(keypadKey(last).value_or(Key::character(ascii::kEscape)));
    }
    return 3;
  }
  if (bytes[1] != '[') return plainEsc();
  // ESC [ parameters (0x30-0x3F) intermediates (0x20-0x2F) final (0x40-0x7E)
  std::size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
  const std::string_view parameter = bytes.substr(2, i - 2);
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
  // Running out of bytes normally means waiting. The length limit ends the wait, as otherwise
  // endless parameter bytes would keep all later input held.
  if (i >= bytes.size()) return final || i >= kLongestSequence ? plainEsc() : 0;
  const char last = bytes[i];
  // The limit is repeated for sequences that arrive complete, so the outcome is the same whether
  // the bytes came together or one by one.
  if (last < 0x40 || last > 0x7E || i >= kLongestSequence) return plainEsc();
  std::optional<uint8_t> scanCode;
  if (last == '~') {
    scanCode = tildeKey(parameter);
  } else if (parameter.empty() && i == 2) {
    scanCode = finalKey(last);
  }
  out.push_back(scanCode ? Key::extended(*scanCode) : Key::character(ascii::kEscape));
  return i + 1;
}

std::size_t decodeText(std::string_view bytes, KeyQueue& out, bool final) {
  const std::size_t length = utf8Length(static_cast<uint8_t>(bytes[0]));
  std::size_t have = 1;
  while (have < length && have < bytes.size() &&
         (static_cast<uint8_t>(bytes[have]) & 0xC0u) == 0x80u) {
    ++have;
  }
  // Waits only if the input ran out. In C3 followed by a, the a shows that the character is
  // broken, so C3 is converted alone and a is decoded next.
  if (have < length && have == bytes.size() && !final) return 0;
  for (const char byte : utf8ToCp437(bytes.substr(0, have))) {
    out.push_back(Key::character(static_cast<uint8_t>(byte)));
  }
  return have;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, KeyQueue& out) {
  held_.append(bytes);
  decodeAll(out, false);
}

void KeyDecoder::flush(KeyQueue& out) {
  decodeAll(out, true);
}

void KeyDecoder::decodeAll(KeyQueue& out, bool final) {
  std::string_view rest = held_;
  while (!rest.empty()) {
    const std::size_t taken = decodeOne(rest, out, final);
    // Nothing was used, so another turn would see the same bytes and loop forever.
    if (taken == 0) break;
    rest.remove_prefix(taken);
  }
  // rest points into held_, so a separate string is built before held_ is replaced.
  held_ = std::string(rest);
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, KeyQueue& out, bool final) {
  const auto byte = static_cast<uint8_t>(bytes[0]);
  // The flag covers just the next byte, so it is cleared first and set again only by a CR. It
  // outlives a feed, which lets a CR and an LF in separate feeds make one Enter.
  const bool wasAfterCr = afterCr_;
  afterCr_ = false;
  switch (byte) {
    case '\r':
      afterCr_ = true;
      out.push_back(Key::character(ascii::kEnter));
      return 1;
    case '\n':
      if (!wasAfterCr) out.push_back(Key::character(ascii::kEnter));
      return 1;
    case 0x08:
    case 0x7F:
      out.push_back(Key::character(ascii::kBackspace));
      return 1;
    case 0x00:
      return 1;
    case kEsc: {
      const std::size_t taken = decodeEscape(bytes, out, final);
      // The held ESC will be decoded again later, so the flag goes back to what it was before this
      // attempt.
      if (taken == 0) afterCr_ = wasAfterCr;
      return taken;
    }
    default:
      break;
  }
  if (byte < 0x80) {
    out.push_back(Key::character(byte));
    return 1;
  }
  const std::size_t taken = decodeText(bytes, out, final);
  if (taken == 0) afterCr_ = wasAfterCr;
  return taken;
}

}  // namespace zonedial::platform
