// The teletype's output rules: turns the steps of the program's output
// (Frontend::follow) and the moments the program waits into plain UTF-8
// lines, in the order the program wrote them. Pure: every call returns the
// bytes to write now, and nothing else is touched.
//
//   - Characters written one after another make one line, also where the
//     text wraps at column 80 (the terminal wraps it at its own width); a
//     line ends where the program ends it, and where the program goes on
//     writing somewhere else.
//   - Trailing blanks are dropped; leading blanks stay, as written.
//   - A clear gives one blank line; blank lines never come two in a row, and
//     none comes before the first words.
//   - A line that only repaints what its row already holds gives nothing.
//   - A picture's words make a line of their own; the rows of block
//     characters written after them, until the next clear or wait, are the
//     picture and are not written.
//   - Every byte the program writes becomes its glyph (code page 437 as
//     shown), so no escape sequence or other control character is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frontend.h"
#include "platform/video_memory.h"

namespace zonedial::platform {

inline constexpr std::string_view kPressEnter = "(press Enter)";
inline constexpr std::string_view kTunePlays = "(a short tune plays)";

class LinePrinter {
 public:
  LinePrinter();

  std::string follow(const OutputStep& step);

  // The program holds the screen (a pause, the end, a child's end): what is
  // pending goes out, a partial line without its trailing blanks.
  std::string flush();

  // The program has ended: what is pending goes out, and the terminal's
  // cursor is left at the start of a line.
  std::string finish();

  // A prompt reads a line: the partial line goes out whole, for the answer to
  // follow it. The line end that the program writes after the answer is the
  // user's Enter, already on the terminal, so it gives nothing.
  std::string promptForLine();

  // A wait for any key: the open line ends, and "(press Enter)" is written
  // for the line the user will type.
  std::string promptForKey();

  // The user's line has been read and its newline is on the terminal
  // (echoed by the terminal, or by the caller).
  void entered();

  // Something else moved the terminal's cursor off the start of a line (the
  // terminal echoed ^C): the next line starts on a fresh one.
  void cursorMoved();

  // A note of the teletype's own, on a line of its own ("(a short tune plays)").
  std::string note(std::string_view words);

 private:
  struct Line {
    bool open = false;
    int row = 0;
    int nextColumn = 0;
    std::string text;         // code page 437, as written
    std::size_t written = 0;  // bytes of text already out
    bool repaint = true;      // every character equals what its cell held
  };

  bool continuesLine(int row, int column);
  void character(int row, int column, uint8_t code);
  std::string endLine();
  std::string completeLine(const std::string& text);
  std::string blankLine();
  std::string freshLine();
  void scroll();
  void clearShown();

  std::array<std::array<uint8_t, kColumns>, kRows> shown_{};
  Line line_;
  bool atLineStart_ = true;
  bool lastBlank_ = true;  // no blank line before the first words
  bool picture_ = false;
  bool absorbLineEnd_ = false;
};

}  // namespace zonedial::platform
