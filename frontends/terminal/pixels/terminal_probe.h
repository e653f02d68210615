// The graphics queries (asked when the first picture is due), written to
// the terminal and answered within a short deadline: the kitty graphics
// query, the cell size (CSI 16 t, CSI 14 t) when the kernel does not know
// it, and DA1 last, whose reply ends the wait because every terminal
// answers it. Keys typed meanwhile are handed back in order, undecoded; no
// reply is among them.
//
// Inside a multiplexer the kitty query is not sent: tmux takes an APC
// string for a pane title and screen for its hardstatus, and keeps it after
// we end. DA1, which they answer themselves, decides there alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/terminal/pixels/terminal_replies.h"

namespace zonedial::platform {

enum class Multiplexer : uint8_t { none, tmux, screen };

// The multiplexer we run in, from $TMUX, $STY and $TERM (tmux* or
// screen*); a null or empty variable is unset.
Multiplexer multiplexerOf(const char* tmux, const char* sty, const char* term);
std::string_view multiplexerName(Multiplexer multiplexer);

struct ProbeQuestions {
  bool graphics = true;  // ask for kitty graphics (DA1 tells sixel)
  bool cellSize = true;  // ask for the cell size in pixels
};

struct ProbeResult {
  TerminalReplies replies;
  std::string typed;  // bytes that were no reply
};

inline constexpr std::chrono::milliseconds kProbeDeadline{100};

// The bytes of the queries, in the order they are written.
std::string probeQueries(const ProbeQuestions& questions);

// Writes the queries to `output` and reads `input` until the DA1 reply or
// the deadline. While it reads, a terminal `input` is put in a mode without
// echo or line editing; its modes are put back as they were, without
// dropping what was typed.
ProbeResult probeTerminal(int input, int output, const ProbeQuestions& questions,
                          std::chrono::milliseconds deadline = kProbeDeadline);

// The cell size in device pixels from the kernel's window size, else the
// replies: CSI 16 t, else CSI 14 t divided by the rows and columns.
struct CellSize {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
};
CellSize cellSizeOf(int textRows, int textColumns, int pixelWidth, int pixelHeight,
                    const TerminalReplies& replies);

// The cell size the kernel knows for terminal `fd`; unknown (0) when the
// terminal does not fill in the pixel fields.
CellSize kernelCellSize(int fd);

}  // namespace zonedial::platform
