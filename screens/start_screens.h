// The pages of the start-up: credits, disclaimer and the two titles. They
// read no keys and no program state; each holds by a counted pause where
// the start-up does not.
#pragma once

#include "program/program.h"

namespace zonedial {

// Writes the credits page on the cleared screen; leaves foreground 4 on 8 in force.
void showCredits(Program& program);

// Writes the disclaimer below three blank lines; leaves foreground 3 in force.
void showDisclaimer(Program& program);

// Clears, writes "ZONEDIAL" in block letters with the name lines, holds them
// and sets foreground 15. Gives askPrefixAfterTitle.
Entry showTextTitle(Program& program);

// The graphics title's logo, drawn over the mode 8 picture as it is; the
// program's icon is made from it at build time.
void drawTitleLogo(Console& console);

// Clears, draws the logo in mode 8 with the two text lines, holds them, and
// comes back in text mode 0 with foreground 15 on background 8.
void showGraphicsTitle(Program& program);

}  // namespace zonedial
