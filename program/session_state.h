// The state of one session that every screen procedure works on, and the
// names of the steps the prompt loop runs. app/ owns one SessionState for the
// whole run and passes it by reference; there are no other globals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"

namespace zonedial {

struct SessionState {
  explicit SessionState(Console& c) : console(c) {}

  Console& console;
  std::string DisplayType;  // from Graphics.zd2
  std::string HomeCode;     // from config.zd2
  float GraphicsLevel = 0;  // 1 text outcome, anything else graphics
  float prefix = 0;         // the number last entered
  std::string cityName;     // the city of the prefix list being read

  std::string menuAnswer;     // options menu
  std::string shellAnswer;    // shell confirmation
  std::string apologyAnswer;  // error handler's prompt; never used
  int16_t keptErrorCode = 0;  // error handler

  std::vector<std::string> LineStore;  // the notepad's 50 slots of lines and items
};

// Screens hand control on by returning the step to run next; one loop in
// app/ runs them, so the chain of screens never grows the stack. The program
// ends only through ProgramEnd.
enum class Step {
  askPrefixAfterTitle,
  askPrefix,
  askPrefixAgain,
  findCity,
  checkLocalArea,
  showNotLocal,
  showLocal,
  optionsMenu,
};

}  // namespace zonedial
