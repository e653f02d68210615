#include "console/parse/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace zonedial {
namespace {

TEST(NumberFormatTest, DisplayFormat) {
  const struct {
    float value;
    const char* shown;
  } cases[] = {
      {555.0f, " 555 "},
      {555.25f, " 555.25 "},
      {250.5f, " 250.5 "},
      {-3.0f, "-3 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {100.0f, " 100 "},
      {999.0f, " 999 "},
      {9999999.0f, " 9999999 "},
      {1e7f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {1.5e-8f, " 1.5E-08 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {0.1f, " .1 "},  // the float is 0.100000001490116...: seven digits drop the tail
      {123.456789f, " 123.4568 "},
      {9999999.5f, " 1E+07 "},  // the carry reaches a new digit
      {FLT_MAX, " 3.402823E+38 "},
      {1.0000005f, " 1 "},         // the float is 1.00000047683...: below the half
      {1.0000006f, " 1.000001 "},  // the float is 1.00000059604...
      {2.5e-7f, " 2.5E-07 "},
      {0.0000025f, " .0000025 "},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.shown) << c.value;
}

// A float whose exact value ends in a 5 at the eighth digit rounds up, where
// a formatter rounding halves to even would go down.
TEST(NumberFormatTest, ExactHalvesGoUp) {
  EXPECT_EQ(formatNumber(1048576.5f), " 1048577 ");  // 2^20 + 0.5, exact
  EXPECT_EQ(formatNumber(2097152.5f), " 2097153 ");  // the even neighbour is below
}

}  // namespace
}  // namespace zonedial
