// The screen a child program writes on: a terminal emulator (libvterm) of
// 80x25 cells whose content starts as a copy of the program's own screen, so
// the child's output, scrolling and erasing act on what the user already
// sees, and whose result is laid back onto the program's VideoMemory.
//
// Why a copy rather than an empty emulator: the child may scroll or erase at
// any time, and only an emulator that holds our rows can scroll them the way
// the user expects. The copy is kept exact by writing each of our cells into
// the emulator as a private-use character that names the cell; landing maps
// such a character back to the original cell, colours and all, and every
// other character (the child's own) to code page 437 in the nearest of the
// 16 palette colours (child_colours.h says how defaults and reverse video
// come out). All 25 rows scroll: the child is told it has 25, and a
// pager or a prompt on the last row needs all of them.
//
// Pure apart from memory: no descriptors, any byte sequence is accepted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/child/child_colours.h"
#include "platform/codes/key_bytes.h"
#include "platform/video_memory.h"

namespace zonedial::platform {

class ChildScreen {
 public:
  // Starts from `screen`'s cells and cursor; `colours` stand for the child's defaults.
  ChildScreen(const VideoMemory& screen, TextColours colours);
  ~ChildScreen();
  ChildScreen(const ChildScreen&) = delete;
  ChildScreen& operator=(const ChildScreen&) = delete;

  // Interprets bytes the child wrote (UTF-8 and control sequences).
  void feed(std::string_view bytes);

  // Writes the emulator's 25 rows and cursor into `screen` (mode and pixels untouched).
  void land(VideoMemory& screen) const;

  // Answers the emulator owes the child (cursor position reports and the
  // like), to be written to the child's input; cleared by the call.
  std::string takeReplies();

  // The modes the child has set that change what its keys send.
  KeyModes keyModes();

 private:
  struct Emulator;
  Cell landCell(int row, int column) const;
  // What the emulator's keyboard sends for `press`, instead of a reply.
  template <typename Press>
  std::string keyboardOutput(Press press);
  // Passes on the parameters held back of a sequence that is no SGR after all.
  void releaseHeld(std::string& safe);

  // Where the bytes stand in a control sequence, across feeds (see feed).
  enum class Sequence : uint8_t { none, escape, parameters, dropping };

  std::unique_ptr<Emulator> emulator_;
  Sequence sequence_ = Sequence::none;
  int separators_ = 0;
  bool holding_ = false;  // the sequence's parameters are held in held_ until its end
  std::string held_;
  std::array<Cell, kRows * kColumns> original_;
  TextColours colours_;
  std::string replies_;
  std::string* keyboard_ = nullptr;  // while set, the emulator's output is a key's
};

// The palette index nearest to an RGB colour (squared distance; the first wins a tie).
uint8_t nearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace zonedial::platform
