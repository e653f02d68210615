// Small updates of the window's surface put on its X11 window directly, with
// no round trip: SDL waits for the display's answer after every update of a
// window surface (an XSync), a second wake-up beside the one that drew. The
// cursor's blink is such an update twice a second. Large updates still go
// through SDL, whose shared-memory path suits them better.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

namespace zonedial::platform {

class X11Put {
 public:
  // Null unless the window is on X11 and `surface` is in the pixel layout of
  // its visual.
  static std::unique_ptr<X11Put> of(SDL_Window* window, const SDL_Surface& surface);
  ~X11Put();
  X11Put(const X11Put&) = delete;
  X11Put& operator=(const X11Put&) = delete;

  // Puts the rectangles of `surface` (the one given to of()) on the window
  // and sends them at once; false, with nothing done, when they are too many
  // pixels for this way.
  bool put(const SDL_Surface& surface, std::span<const SDL_Rect> rects);

 private:
  struct Connection;
  explicit X11Put(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace zonedial::platform
