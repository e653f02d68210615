// Any bytes a child writes, cut anywhere, must leave a screen the program can show.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/child/child_screen.h"

using zonedial::platform::ChildScreen;
using zonedial::platform::VideoMemory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static VideoMemory start = [] {
    VideoMemory screen;
    for (std::size_t i = 0; i < screen.cells.size(); ++i) {
      screen.cells[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i % 32),
                         static_cast<uint8_t>(i % 16), true};
    }
    screen.cursorRow = 25;
    screen.cursorColumn = 81;
    return screen;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ChildScreen child(start, {23, 9});
  VideoMemory screen = start;
  // The first byte says where the output is cut, as reads from a pipe cut it.
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  child.feed(bytes.substr(0, cut));
  child.land(screen);
  child.feed(bytes.substr(cut));
  child.land(screen);
  (void)child.takeReplies();
  for (const auto& cell : screen.cells) {
    if (cell.foreground > 31 || cell.background > 15) std::abort();
  }
  if (screen.cursorRow < 1 || screen.cursorRow > 25 || screen.cursorColumn < 1 ||
      screen.cursorColumn > 81) {
    std::abort();
  }
  return 0;
}
