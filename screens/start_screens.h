// The pages of the start-up: credits, disclaimer and the two titles. They
// read no keys and no program state; each holds by a counted pause where
// the start-up does not.
#pragma once

#include <vector>

#include "program/session_state.h"

namespace zonedial {

// Writes the credits page on the cleared screen; leaves foreground 4 on 8 in force.
void showCredits(SessionState& session);

// Writes the disclaimer below three blank lines; leaves foreground 3 in force.
void showDisclaimer(SessionState& session);

// Clears, writes "ZONEDIAL" in block letters with the name lines, holds them
// and sets foreground 15. Gives askPrefixAfterTitle.
Step showTextTitle(SessionState& session);

// The graphics title's logo, drawn over the mode 8 picture as it is; the
// program's icon is made from it at build time.
void drawTitleLogo(Console& console);

// What drawTitleLogo draws, in its order and mode 8 pixels (640x200): lines
// from (x1, y1) to (x2, y2), and the one circle (radius > 0) around (x1, y1),
// each in a palette colour. For drawings of the logo at other sizes.
struct LogoShape {
  int colour = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float radius = 0;
};
std::vector<LogoShape> titleLogoShapes();

// Clears, draws the logo in mode 8 with the two text lines, holds them, and
// comes back in text mode 0 with foreground 15 on background 8.
void showGraphicsTitle(SessionState& session);

}  // namespace zonedial
