// What the colours of a child's cell become on our screen.
//
// Text in the child's default colours takes the colours in force, so the
// interpreter's output reads on where the program's left off. Anything the
// child styles (reverse video, a colour of its own) was chosen against a
// plain terminal's light-on-dark pair, so reverse video uses that pair
// (black on light grey for the defaults), and a default half that would show
// the child's colour or its bright or dim twin is replaced by that pair's
// half (or by its opposite, where that is the same colour too). A background
// shows only its low three bits. Underline and italic, which the text screen
// cannot draw, brighten a dim foreground, unless it would then drown in a
// background of its own colour; faint shows a bright foreground as its dim
// twin and light grey as dark grey, unless that would hide it, and wins over
// underline.
#pragma once

#include <cstdint>
#include <optional>

namespace zonedial::platform {

// The console's colours in force: what the child's default colours become.
struct TextColours {
  uint8_t foreground = 7;  // 0-31, 16-31 blink
  uint8_t background = 0;
};

// A cell as the child set it: each colour a palette index 0-15, or nullopt for the default.
struct ChildPen {
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;
  bool reverse = false;
  bool blink = false;
  bool emphasis = false;  // underline or italic: shown as the bright twin of the foreground
  bool dim = false;       // faint: shown as the dim twin of the foreground
};

struct CellColours {
  uint8_t foreground = 7;  // 0-31, 16-31 blink
  uint8_t background = 0;  // 0-15
  bool operator==(const CellColours&) const = default;
};

CellColours cellColours(const ChildPen& pen, TextColours inForce);

}  // namespace zonedial::platform
