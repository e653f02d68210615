/*
 * Runs the three prompt parsers over tables of typed lines, each with the status and value
 * expected. The number table covers the accepted syntax and the limits of single precision, the
 * integer table the rounding and the 16-bit limits, and the text table quotes, commas and blanks.
 * A row's value is compared only when its status is ok.
 */
#include "console/parse/prompt_item.h"

#include <gtest/gtest.h>

namespace zonedial {
namespace {

using S = PromptStatus;

TEST(PromptItemTest, Numbers) {
  // "1E5E5" is refused because the number ends before the second E, leaving "E5" over. "3.4e38"
  // and "1e39" stand on either side of the largest float, about 3.4028e38.
  const struct {
    const char* line;
    PromptStatus status;
    float value;
  } cases[] = {
      {"555", S::ok, 555},       {"5 5 5", S::ok, 555},
      {"  241  ", S::ok, 241},   {"", S::ok, 0},
      {"   ", S::ok, 0},         {"-12.5", S::ok, -12.5f},
      {"+7", S::ok, 7},          {".5", S::ok, 0.5f},
      {"5.", S::ok, 5},          {"1E3", S::ok, 1000},
      {"1e+3", S::ok, 1000},     {"25D-1", S::ok, 2.5f},
      {"2d2", S::ok, 200},       {"1 E 2", S::ok, 100},
      {"1E", S::ok, 1},          {"0.1", S::ok, 0.1f},
      {"1e-60", S::ok, 0},       {"12a", S::redo, 0},
      {"5,5", S::redo, 0},       {"abc", S::redo, 0},
      {"-", S::redo, 0},         {".", S::redo, 0},
      {"1.2.3", S::redo, 0},     {"--1", S::redo, 0},
      {"1E5E5", S::redo, 0},     {"\"5\"", S::redo, 0},
      {"1e39", S::overflow, 0},  {"99999999999999999999999999999999999999999", S::overflow, 0},
      {"-4e38", S::overflow, 0}, {"3.4e38", S::ok, 3.4e38f},
  };
  for (const auto& c : cases) {
    const PromptNumber got = parsePromptNumber(c.line);
    EXPECT_EQ(got.status, c.status) << c.line;
    if (c.status == S::ok) {
      // Exact equality is meant: "0.1" has to give the same float as the literal 0.1f, not merely
      // one near it.
      EXPECT_EQ(got.value, c.value) << c.line;
    }
  }
}

TEST(PromptItemTest, Integers) {
  const struct {
    // Overflow can arise at two stages: "1e39" already fails as a float and its status is passed
    // on, while "40000" is a valid number that fails only the integer range.
    const char* line;
    PromptStatus status;
    int16_t value;
  } cases[] = {
      {"99", S::ok, 99},         {"2.5", S::ok, 2},  // halves to even
      {"3.5", S::ok, 4},         {"-2.5", S::ok, -2},         {"2.51", S::ok, 3},
      {"32767", S::ok, 32767},   {"32767.4", S::ok, 32767},   {"32767.5", S::overflow, 0},
      {"-32768", S::ok, -32768}, {"-32768.5", S::ok, -32768}, {"-32769", S::overflow, 0},
      {"40000", S::overflow, 0}, {"1e39", S::overflow, 0},    {"", S::ok, 0},
      {"1x", S::redo, 0},
  };
  for (const auto& c : cases) {
    const PromptInteger got = parsePromptInteger(c.line);
    // The line is streamed into the message because the loop would otherwise not show which row
    // failed.
    EXPECT_EQ(got.status, c.status) << c.line;
    if (c.status == S::ok) {
      EXPECT_EQ(got.value, c.value) << c.line;
    }
  }
}

TEST(PromptItemTest, Texts) {
  // A quote has meaning only as the first character after the blanks, so the one in "it\"s" is
  // ordinary text. Blanks inside quotes are kept and those outside dropped, and after a closing
  // quote anything but blanks, a comma included, is a redo.
  const struct {
    const char* line;
    PromptStatus status;
    const char* value;
  } cases[] = {
      {"hello", S::ok, "hello"},
      {"  Hello World  ", S::ok, "Hello World"},
      {"", S::ok, ""},
      {"a,b", S::redo, ""},
      {"a,", S::redo, ""},
      {",", S::redo, ""},
      {"\"a,b\"", S::ok, "a,b"},
      {"  \" padded \"  ", S::ok, " padded "},
      {"\"open to the end, ", S::ok, "open to the end, "},
      {"\"a\"b", S::redo, ""},
      {"\"a\",b", S::redo, ""},
      {"\"\"", S::ok, ""},
      {"it\"s", S::ok, "it\"s"},
      {"MiXeD", S::ok, "MiXeD"},
  };
  for (const auto& c : cases) {
    const PromptText got = parsePromptText(c.line);
    EXPECT_EQ(got.status, c.status) << c.line;
    // The "" in the redo rows is a filler and is not compared.
    if (c.status == S::ok) {
      EXPECT_EQ(got.value, c.value) << c.line;
    }
  }
}

}  // namespace
}  // namespace zonedial
