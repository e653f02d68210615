// The text of the 80x25 screen in UTF-8, as a snapshot and a copy to the
// clipboard give it: code page 437 shown as Unicode, trailing blanks cut.
// Over the picture of mode 8 only the cells that characters were written to
// hold text.
#pragma once

#include <string>

#include "platform/video_memory.h"

namespace zonedial::platform {

// One row (1-25), without a line end.
std::string screenTextRow(const VideoMemory& screen, int row);

// All 25 rows, each ended by "\n".
std::string screenText(const VideoMemory& screen);

}  // namespace zonedial::platform
