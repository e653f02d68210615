// The LOCAL outcome: the tune, then the word LOCAL with the prefix and its
// city in text block letters (GraphicsLevel 1) or on the graphics screen
// (any other level), held by a pause. Reads GraphicsLevel, prefix and
// cityName; writes no program state.
#pragma once

#include "program/session_state.h"

namespace zonedial {

// Chooses the screen by GraphicsLevel. Gives askPrefix.
Step showLocal(SessionState& session);

// The block-letter screen in the colours in force. Gives askPrefix.
Step showLocalText(SessionState& session);

// The mode-8 drawing; leaves text mode 0 with foreground 15. Gives askPrefix.
Step showLocalGraphics(SessionState& session);

}  // namespace zonedial
