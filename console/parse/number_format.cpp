#include "console/parse/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zonedial {
namespace {

constexpr int kDigits = 7;

struct Decimal {
  std::string digits;  // kDigits significant digits, trailing zeros dropped
  int exponent = 0;    // the value is d.ddd x 10^exponent
};

// The float's exact value rounded to seven significant digits, halves up.
// printf gives the exact digits of a double (a float converts exactly); its
// own rounding would take halves to even, so it only supplies the digits.
Decimal roundDecimal(float value) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(std::fabs(value)));
  const std::string text = buffer;
  const auto e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::stoi(text.substr(e + 1));
  const bool up = digits[kDigits] >= '5';
  digits.resize(kDigits);
  if (up) {
    int i = kDigits - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

std::string fixedForm(const Decimal& d) {
  const auto count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    std::string text(static_cast<std::size_t>(-d.exponent), '0');
    text.front() = '.';
    return text + d.digits;
  }
  if (d.exponent + 1 >= count) {
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  }
  const auto whole = static_cast<std::size_t>(d.exponent) + 1;
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

std::string exponentForm(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  const int magnitude = std::abs(d.exponent);
  text.append(d.exponent < 0 ? "E-" : "E+");
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// Fixed notation while it needs no more than the seven digits' room.
bool fitsFixed(const Decimal& d) {
  if (d.exponent >= kDigits) return false;
  if (d.exponent >= 0) return true;
  return -d.exponent - 1 + static_cast<int>(d.digits.size()) <= kDigits;
}

}  // namespace

std::string formatNumber(float value) {
  if (std::isnan(value)) return " NaN ";
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (std::isinf(value)) return sign + "INF ";
  if (value == 0) return " 0 ";
  const Decimal d = roundDecimal(value);
  std::string text = sign;
  text += fitsFixed(d) ? fixedForm(d) : exponentForm(d);
  return text + " ";
}

}  // namespace zonedial
