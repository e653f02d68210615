#include "platform/child/child_colours.h"

#include <gtest/gtest.h>

namespace zonedial::platform {
namespace {

constexpr std::nullopt_t kDefault = std::nullopt;

TEST(ChildColoursTest, CellColours) {
  struct Case {
    const char* name;
    ChildPen pen;
    TextColours inForce;
    CellColours expected;
  };
  const Case cases[] = {
      // Plain text reads on in the program's colours, whatever they are.
      {"defaults", {kDefault, kDefault}, {15, 8}, {15, 8}},
      {"defaults keep our blink", {kDefault, kDefault}, {30, 1}, {30, 1}},
      {"defaults even when one colour", {kDefault, kDefault}, {1, 1}, {1, 1}},
      {"the child's blink", {kDefault, kDefault, false, true}, {15, 8}, {31, 8}},
      // Reverse video looks as on a plain terminal.
      {"reverse of the defaults", {kDefault, kDefault, true}, {15, 8}, {0, 7}},
      {"reverse whatever ours are", {kDefault, kDefault, true}, {14, 1}, {0, 7}},
      {"reverse of a foreground", {4, kDefault, true}, {15, 8}, {0, 4}},
      {"reverse of a background", {kDefault, 1, true}, {15, 8}, {1, 7}},
      {"reverse of both", {14, 1, true}, {15, 8}, {1, 14}},
      {"reverse and blink", {kDefault, kDefault, true, true}, {15, 8}, {16, 7}},
      // Both colours the child's: as set, even when it hides its text.
      {"both set", {0, 0}, {15, 8}, {0, 0}},
      {"both set, bright background", {10, 9}, {15, 8}, {10, 9}},
      // One colour the child's: ours where it does not hide or drown it.
      {"a foreground on ours", {4, kDefault}, {15, 1}, {4, 1}},
      {"dim on our black", {8, kDefault}, {15, 8}, {8, 0}},
      {"our blue hides blue", {1, kDefault}, {14, 1}, {1, 0}},
      {"our blue drowns bright blue", {9, kDefault}, {14, 1}, {9, 0}},
      {"our black hides black", {0, kDefault}, {15, 8}, {0, 7}},
      {"a background under ours", {kDefault, 4}, {15, 8}, {15, 4}},
      {"a background under our blink", {kDefault, 4}, {30, 8}, {30, 4}},
      {"our white drowns in light grey", {kDefault, 7}, {15, 8}, {0, 7}},
      {"our light grey hides in light grey", {kDefault, 7}, {7, 0}, {0, 7}},
      {"our red on a bright red background", {kDefault, 12}, {12, 0}, {7, 12}},
      {"our black hides in black", {kDefault, 0}, {0, 7}, {7, 0}},
      // Underline and italic brighten a dim foreground where that still reads.
      {"underlined defaults", {kDefault, kDefault, false, false, true}, {7, 1}, {15, 1}},
      {"underlined bright stays", {kDefault, kDefault, false, false, true}, {15, 1}, {15, 1}},
      {"underlined colour", {2, kDefault, false, false, true}, {7, 0}, {10, 0}},
      {"underlined and blinking", {kDefault, kDefault, false, true, true}, {7, 0}, {31, 0}},
      {"underlined reverse", {kDefault, kDefault, true, false, true}, {7, 0}, {8, 7}},
      {"underlined would drown", {4, 4, false, false, true}, {7, 0}, {4, 4}},
      // Faint shows the dim twin where that still reads, and wins over underline.
      {"faint white", {kDefault, kDefault, false, false, false, true}, {15, 1}, {7, 1}},
      {"faint light grey", {kDefault, kDefault, false, false, false, true}, {7, 1}, {8, 1}},
      {"faint red stays", {4, kDefault, false, false, false, true}, {7, 0}, {4, 0}},
      {"faint keeps blink", {kDefault, kDefault, false, true, false, true}, {15, 1}, {23, 1}},
      {"faint would hide", {kDefault, kDefault, false, false, false, true}, {15, 7}, {15, 7}},
      {"faint and underlined", {kDefault, kDefault, false, false, true, true}, {7, 1}, {7, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(cellColours(c.pen, c.inForce), c.expected) << c.name;
}

}  // namespace
}  // namespace zonedial::platform
