// A value of the user's (an argument, a variable, a settings file's item)
// as the messages quote it back: short enough for one line, whatever its
// length, so a huge value never floods the terminal or a log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zonedial::platform {

// The most characters of a value a message shows, the ellipsis included.
inline constexpr std::size_t kMessageValueLength = 40;

// `utf8` itself when it has at most kMessageValueLength characters, else
// its first characters and "…", kMessageValueLength in all. Cuts only
// between characters; a malformed byte counts as one character.
std::string messageValue(std::string_view utf8);

// messageValue in single quotes, safe to print on a terminal: a control
// character (C0, DEL, C1) and a malformed byte come out as \xHH, a
// backslash or quote inside as \\ and \', so a trailing blank shows
// inside the quotes and an ESC never reaches the terminal raw.
std::string quotedValue(std::string_view utf8);

// The same quoting without the cut, for a path that must be shown whole.
std::string quotedWhole(std::string_view utf8);

}  // namespace zonedial::platform
