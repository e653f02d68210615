// Setting the terminal up for curses, and what undoes it: the locale, the
// terminal description (a direct-colour one where asked), the colour depth
// and the pairs, and the bytes that reset what we set. Each works on the
// curses screen current at the call.
#pragma once

#include <curses.h>

#include <string>
#include <vector>

#include "frontends/terminal/terminal_style.h"

namespace zonedial::platform {

struct TerminalOptions;

// Wide characters are silently not drawn unless the locale is UTF-8: takes
// the user's locale, else C.UTF-8 for the character types. False when
// neither is UTF-8 (glyphs are then drawn as ASCII stand-ins).
bool chooseUtf8Locale();

// A type that cannot address the cursor: empty or "dumb".
bool dumbTerminal(const TerminalOptions& options);
// The Linux console, whose fonts have half blocks but no braille.
bool linuxConsole(const TerminalOptions& options);

// The descriptions to drive the terminal by, the first that loads wins: a
// dumb terminal as a plain vt100; with directColour the type's
// direct-colour description first.
std::vector<std::string> descriptionsToTry(const TerminalOptions& options);

// A curses screen on standard input and output by descriptionsToTry(), or
// null when the terminal cannot be used.
SCREEN* openScreen(const TerminalOptions& options);

// Raw keys without echo, no newline translation, reads that never wait,
// keypad keys decoded (with the sequences the description lacks) and a
// short escape delay, so Esc alone is a key.
void setProgramModes();

// The depth the current terminal shows; monochrome when asked.
ColourDepth chooseDepth(bool monochrome);

// Starts colour and defines every pair terminalStyle() names at `depth`.
// The terminal's palette is never set.
void initialisePairs(ColourDepth depth);

// The bytes that undo attributes, cursor, keypad and alternate screen, for
// the crash handler, which cannot call curses.
std::string resetSequence();

}  // namespace zonedial::platform
