// The display format of printNumber: a sign position (blank or "-"), at most
// seven significant digits rounded half up, no trailing zeros, no point for
// whole numbers, then one blank. Very large or small magnitudes use the
// exponent form ("1E+07", "1.234567E-08").
#pragma once

#include <string>

namespace zonedial {

std::string formatNumber(float value);

}  // namespace zonedial
