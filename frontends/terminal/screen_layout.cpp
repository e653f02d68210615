/*
 * Centres the fixed-size screen in the terminal, or supplies message lines cut to the terminal's
 * width when it does not fit.
 */
#include "frontends/terminal/screen_layout.h"

#include "platform/video_memory.h"

namespace zonedial::platform {

ScreenLayout layoutFor(int terminalRows, int terminalColumns) {
  if (terminalRows < kRows || terminalColumns < kColumns) return {};
  // An odd spare row or column goes to the bottom or right: 26 rows give (26 - 25) / 2 = 0.
  return {true, (terminalRows - kRows) / 2, (terminalColumns - kColumns) / 2};
}

std::vector<std::string> tooSmallMessage(int terminalRows, int terminalColumns) {
  std::vector<std::string> lines = {
      "ZONEDIAL needs a terminal",
      "of at least " + std::to_string(kColumns) + "x" + std::to_string(kRows) + ";",
      "this one is " + std::to_string(terminalColumns) + "x" + std::to_string(terminalRows) + ".",
      "Please make it larger.",
  };
  // A negative width becomes 0 before the conversion, which would otherwise make it huge and cut
  // nothing.
  const auto width = static_cast<size_t>(terminalColumns > 0 ? terminalColumns : 0);
  for (std::string& line : lines) {
    if (line.size() > width) line.resize(width);
  }
  return lines;
}

}  // namespace zonedial::platform
