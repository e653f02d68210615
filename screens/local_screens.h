// The LOCAL outcome: the tune, then the word LOCAL with the prefix and its
// city in text block letters (GraphicsLevel 1) or on the graphics screen
// (any other level), held by a pause. Reads GraphicsLevel, prefix and
// cityName; writes no program state.
#pragma once

#include "program/program.h"

namespace zonedial {

// Chooses the screen by GraphicsLevel. Gives askPrefix.
Entry showLocal(Program& program);

// The block-letter screen in the colours in force. Gives askPrefix.
Entry showLocalText(Program& program);

// The mode-8 drawing; leaves text mode 0 with foreground 15. Gives askPrefix.
Entry showLocalGraphics(Program& program);

}  // namespace zonedial
