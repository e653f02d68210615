// The window's icon: the program's icon at 48x48, drawn at build time by
// tools/icon_gen.cpp from the same lines as the installed icons, so the
// window needs no icon file at run time.
#pragma once

#include <array>
#include <cstdint>

struct SDL_Window;

namespace zonedial::platform {

inline constexpr int kWindowIconSide = 48;

// 0xAARRGGBB, row by row, colours not premultiplied (the generated source).
extern const std::array<uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels;

// Gives the open window its icon (under X11 the _NET_WM_ICON property). An
// icon that cannot be made leaves the window without one; nothing else changes.
void setWindowIcon(SDL_Window* window);

}  // namespace zonedial::platform
