#include "frontends/window/window_icon.h"

#include <SDL.h>

#include <memory>

namespace zonedial::platform {

void setWindowIcon(SDL_Window* window) {
  constexpr int kBytesPerPixel = 4;
  // SDL copies the pixels into the window's icon, so the surface only
  // borrows the constant array for the call.
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(kWindowIconPixels.data()), kWindowIconSide, kWindowIconSide,
          8 * kBytesPerPixel, kWindowIconSide * kBytesPerPixel, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

}  // namespace zonedial::platform
