#include "frontends/window/window_x11_put.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace zonedial::platform {

namespace {

// Above this many pixels an update goes through SDL's shared memory.
constexpr long kMostPixels = 64 * 1024;

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)

struct X11Put::Connection {
  // Display, window and visual are borrowed; only the graphics context is created here and freed
  // by the destructor, which therefore needs the display still open.
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
};

std::unique_ptr<X11Put> X11Put::of(SDL_Window* window, const SDL_Surface& surface) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct before filling it in, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return nullptr;
  }
  const SDL_PixelFormat& format = *surface.format;
  const Visual& visual = *attributes.visual;
  // Four bytes a pixel also matches the 32-bit row padding that put() gives XCreateImage.
  if (format.BytesPerPixel != 4 || attributes.depth != 24 || format.Rmask != visual.red_mask ||
      format.Gmask != visual.green_mask || format.Bmask != visual.blue_mask) {
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->display = info.info.x11.display;
  connection->window = info.info.x11.window;
  connection->visual = attributes.visual;
  connection->depth = attributes.depth;
  connection->gc = XCreateGC(connection->display, connection->window, 0, nullptr);
  if (connection->gc == nullptr) return nullptr;
  return std::unique_ptr<X11Put>(new X11Put(std::move(connection)));
}

X11Put::~X11Put() {
  if (connection_ && connection_->gc != nullptr) XFreeGC(connection_->display, connection_->gc);
}

bool X11Put::put(const SDL_Surface& surface, std::span<const SDL_Rect> rects) {
  long pixels = 0;
  for (const SDL_Rect& rect : rects) pixels += static_cast<long>(rect.w) * rect.h;
  // The limit is 65536 pixels in total: a full 640x400 update has 256000 and is refused, while one
  // of 200x100 has 20000 and goes through.
  if (pixels > kMostPixels) return false;
  Connection& c = *connection_;
  // The image only wraps the surface's pixels, without copying them.
  XImage* image = XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                               static_cast<char*>(surface.pixels), static_cast<unsigned>(surface.w),
                               static_cast<unsigned>(surface.h), 32, surface.pitch);
  if (image == nullptr) return false;
  // The surface's pixels are words in this machine's order; Xlib turns them
  // into the display's.
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  for (const SDL_Rect& rect : rects) {
    XPutImage(c.display, c.window, c.gc, image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  }
  image->data = nullptr;  // the surface's, not the image's to free
  XDestroyImage(image);
  // Without the flush the requests could linger in Xlib's buffer; unlike XSync it awaits no
  // answer.
  XFlush(c.display);
  return true;
}

#else

// Empty but complete, so that unique_ptr can destroy it.
struct X11Put::Connection {};

std::unique_ptr<X11Put> X11Put::of(SDL_Window*, const SDL_Surface&) {
  return nullptr;
}

X11Put::~X11Put() = default;

bool X11Put::put(const SDL_Surface&, std::span<const SDL_Rect>) {
  return false;
}

#endif

// Private, so of() alone builds one, and put() can rely on a connection being there.
X11Put::X11Put(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

}  // namespace zonedial::platform
