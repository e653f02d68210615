// Where the 80x25 screen sits in a terminal of any size, and what to say
// when the terminal is too small for it. Pure.
#pragma once

#include <string>
#include <vector>

namespace zonedial::platform {

struct ScreenLayout {
  bool fits = false;
  int top = 0;   // 0-based terminal row of screen row 1
  int left = 0;  // 0-based terminal column of screen column 1
};

// Centred; a terminal smaller than 80x25 in either direction does not fit.
ScreenLayout layoutFor(int terminalRows, int terminalColumns);

// The lines of the message shown instead of the screen, each cut to the
// terminal's width.
std::vector<std::string> tooSmallMessage(int terminalRows, int terminalColumns);

}  // namespace zonedial::platform
