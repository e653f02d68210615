#include "console/parse/data_item.h"

#include <cstdlib>
#include <string>

namespace zonedial {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A read position inside one record, moved only on success.
struct Cursor {
  std::string_view record;
  std::size_t offset;

  bool atEnd() const { return offset >= record.size(); }
  char peek() const { return record[offset]; }
  void skipBlanks() {
    while (!atEnd() && peek() == ' ') ++offset;
  }
  // Takes one character when it is `c`.
  bool take(char c) {
    if (atEnd() || peek() != c) return false;
    ++offset;
    return true;
  }
  // Takes one character when it is any of `chars`.
  bool take(std::string_view chars) {
    if (atEnd() || chars.find(peek()) == std::string_view::npos) return false;
    ++offset;
    return true;
  }
  void takeDigits(std::string& out) {
    for (skipBlanks(); !atEnd() && isDigit(peek()); skipBlanks()) out += record[offset++];
  }
};

// Sign, digits, point, digits, exponent; blanks anywhere inside ignored.
std::string scanNumber(Cursor& at) {
  std::string text;
  at.skipBlanks();
  if (!at.atEnd() && (at.peek() == '+' || at.peek() == '-')) text += at.record[at.offset++];
  at.takeDigits(text);
  if (at.take('.')) {
    text += '.';
    at.takeDigits(text);
  }
  at.skipBlanks();
  if (at.take("EeDd")) {
    text += 'E';
    at.skipBlanks();
    if (!at.atEnd() && (at.peek() == '+' || at.peek() == '-')) text += at.record[at.offset++];
    at.takeDigits(text);
  }
  return text;
}

// Whole numbers of up to seven digits are exact in single precision, so the
// prefixes, the commonest items, need no general conversion.
bool smallWholeNumber(const std::string& text, float& value) {
  const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const std::size_t digits = text.size() - start;
  if (digits == 0 || digits > 7) return false;
  long whole = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
    whole = whole * 10 + (text[i] - '0');
  }
  value = static_cast<float>(text[0] == '-' ? -whole : whole);
  return true;
}

float numberValue(const std::string& text) {
  if (float value = 0; smallWholeNumber(text, value)) return value;
  bool digits = false;
  for (const char c : text) digits = digits || isDigit(c);
  if (!digits) return 0;
  std::string mantissa = text;
  if (mantissa.back() == 'E' || mantissa.back() == '+' || mantissa.back() == '-') {
    mantissa.erase(mantissa.find('E') == std::string::npos ? mantissa.size() : mantissa.find('E'));
  }
  return std::strtof(mantissa.c_str(), nullptr);
}

std::string scanText(Cursor& at) {
  if (at.take('"')) {
    const std::size_t close = at.record.find('"', at.offset);
    const std::size_t end = close == std::string_view::npos ? at.record.size() : close;
    std::string text(at.record.substr(at.offset, end - at.offset));
    at.offset = close == std::string_view::npos ? end : close + 1;
    return text;
  }
  const std::size_t comma = at.record.find(',', at.offset);
  const std::size_t end = comma == std::string_view::npos ? at.record.size() : comma;
  std::string text(at.record.substr(at.offset, end - at.offset));
  text.erase(text.find_last_not_of(' ') + 1);
  at.offset = end;
  return text;
}

// Reads one item with `scan`, then requires a comma or the record's end.
template <typename Scan>
DataStatus readItem(std::span<const std::string_view> records, std::size_t& record,
                    std::size_t& offset, Scan scan) {
  std::size_t r = record;
  std::size_t o = offset;
  // Blanks, tabs and LFs before an item are passed over.
  while (r < records.size() && o < records[r].size() &&
         (records[r][o] == ' ' || records[r][o] == '\t' || records[r][o] == '\n')) {
    ++o;
  }
  if (r >= records.size()) return DataStatus::outOfData;
  Cursor at{records[r], o};
  scan(at);
  at.skipBlanks();
  if (at.atEnd()) {
    record = r + 1;
    offset = 0;
    return DataStatus::ok;
  }
  if (!at.take(',')) return DataStatus::syntax;
  record = r;
  offset = at.offset;
  return DataStatus::ok;
}

}  // namespace

DataStatus DataReader::readNumber(float& out) {
  float value = 0;
  const DataStatus status = readItem(records_, record_, offset_,
                                     [&](Cursor& at) { value = numberValue(scanNumber(at)); });
  if (status == DataStatus::ok) out = value;
  return status;
}

DataStatus DataReader::readText(std::string& out) {
  std::string value;
  const DataStatus status =
      readItem(records_, record_, offset_, [&](Cursor& at) { value = scanText(at); });
  if (status == DataStatus::ok) out = std::move(value);
  return status;
}

}  // namespace zonedial
