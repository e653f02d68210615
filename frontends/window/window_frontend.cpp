#include "frontends/window/window_frontend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/common/frame_damage.h"
#include "frontends/common/frame_fit.h"
#include "frontends/common/frame_render.h"
#include "frontends/common/screen_text.h"
#include "frontends/common/sdl_keys.h"
#include "frontends/window/screenshot.h"
#include "frontends/window/window_frame_log.h"
#include "frontends/window/window_icon.h"
#include "frontends/window/window_x11_put.h"
#include "platform/codes/paste_keys.h"
#include "platform/codes/whole_pastes.h"
#include "platform/signals/termination_signals.h"

namespace zonedial::platform {
namespace {

constexpr const char* kTitle = "ZONEDIAL 2.0";
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(270);
constexpr auto kNoticeTime = std::chrono::seconds(2);
// Where the display's descriptor is not known (not X11), SDL is asked for
// events this often instead.
constexpr int kUnknownDisplaySliceMs = 50;
constexpr int kLargestStartScale = 2;

std::string sdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// Without a display SDL falls back to a driver that shows nothing, silently.
bool drawsNowhere(const char* driver, const WindowOptions& options) {
  if (driver == nullptr) return true;
  if (options.videoDriver == driver) return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Twice the size when the desktop has room for it, else the logical size.
int startScale() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  int scale = kLargestStartScale;
  while (scale > 1 && (kFrameWidth * scale > bounds.w || kFrameHeight * scale > bounds.h)) --scale;
  return scale;
}

// Whole milliseconds until `then`, rounded up so a wait does not end early.
int millisecondsUntil(Clock::time_point then, Clock::time_point now) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

int sooner(int timeout, int other) {
  return timeout < 0 ? other : std::min(timeout, other);
}

// The descriptor of the connection to the display, so that one poll can wait
// for the display's events beside our own descriptors; -1 where unknown.
int displayDescriptor(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

// The display connection of the window; null where it is not X11.
Display* x11Display(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return info.info.x11.display;
  }
#endif
  return nullptr;
}

// The display is gone; the program ends as at a hang-up.
int sayNothing(Display* /*display*/) {
  return 0;
}

void markLost(Display* /*display*/, void* lost) {
  if (lost != nullptr) *static_cast<bool*>(lost) = true;
}

// The window's size as the display has it. SDL's own idea can be wrong: it
// takes a full-screen request as done, even where no window manager carries
// it out, and keeps that size after coming back.
std::pair<int, int> shownSize(SDL_Window* window, const SDL_Surface& surface) {
  std::pair<int, int> size{surface.w, surface.h};
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return size;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    size = {std::min(size.first, attributes.width), std::min(size.second, attributes.height)};
  }
#endif
  return size;
}

std::string cueText(ScreenCue cue) {
  std::string text = screenEventName(cue.event);
  if (cue.event == ScreenEvent::pause) text.append("=").append(std::to_string(cue.pauseCount));
  return text;
}

// Settled before SDL tries its drivers: each one it tries and cannot use
// writes its own complaint to standard error. Throws when no display is named.
void chooseVideoDriver(const WindowOptions& options) {
  if (!options.videoDriver.empty() || options.wayland) return;
  if (options.display.empty()) {
    throw std::runtime_error("cannot open a window: no display (DISPLAY is not set)");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

std::string noWindowMessage(const WindowOptions& options) {
  if (!options.display.empty() && !options.wayland) {
    return "cannot open a window: cannot connect to display " + options.display;
  }
  return sdlError("cannot open a window");
}

// Window surfaces whose pixels are 0x??RRGGBB, which the frame is drawn in.
bool framePixelFormat(Uint32 format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

struct WindowFrontend::Impl {
  Impl(ToneDevice& t, WindowOptions o) : tones(t), options(std::move(o)), frame(kFramePixels) {}
  ~Impl() { close(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  ToneDevice& tones;
  WindowOptions options;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  int displayFd = -1;
  std::unique_ptr<TerminationSignals> signals;
  // What the window shows, unscaled: always the frame of `shown` in `phase`.
  std::vector<uint32_t> frame;
  VideoMemory shown;
  bool haveScreen = false;
  BlinkPhase phase;
  Clock::time_point nextToggle = Clock::now() + kBlinkHalfPeriod;
  // The window's own pixels, and how the frame is scaled into them.
  SDL_Surface* surface = nullptr;
  std::optional<FrameScaler> scaler;
  std::vector<uint32_t> staging;   // for a surface in another pixel format
  std::unique_ptr<X11Put> x11Put;  // small updates without SDL's round trip
  bool surfaceStale = true;
  bool fullScreen = false;
  std::optional<Clock::time_point> titleBack;
  std::unique_ptr<WindowFrameLog> frameLog;
  std::string cue;
  WholePastes wholePastes;  // for a child program (Frontend::keepPastesWhole)
  char keypadLetter = 0;    // of the keypad key whose text input comes next
  int terminate = 0;
  // The connection to the display broke (the X server went away). Xlib then
  // refuses every request at once, so nothing more is drawn or asked.
  bool displayLost = false;
  Display* display = nullptr;  // the X11 connection, where there is one
  XIOErrorHandler previousIoHandler = nullptr;

  void open();
  void survive();
  void stopSurviving();
  void close();
  bool show(const VideoMemory& next, BlinkPhase nextPhase);
  bool takeSurface();
  void paint(const std::vector<CellArea>& areas);
  void paintAll();
  void copyOut(PixelRect rect);
  void toggleFullScreen();
  bool runTimers(Clock::time_point now);
  int sleepTime(std::optional<Clock::time_point> deadline, Clock::time_point now) const;
  bool sleep(int timeout, int watchFd);
  void notice(const std::string& text);
  void copyScreen();
  void paste(char* text, KeyQueue& keys);
  void screenshot();
  void handle(const SDL_Event& event, KeyQueue& keys);
  void drainEvents(KeyQueue& keys);
};

void WindowFrontend::Impl::open() {
  chooseVideoDriver(options);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A program that mostly waits at a prompt should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface as the display's own memory: otherwise SDL puts it in
  // an OpenGL texture, and software OpenGL wakes a dozen threads per update.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(noWindowMessage(options));
  videoStarted = true;
  if (drawsNowhere(SDL_GetCurrentVideoDriver(), options)) {
    throw std::runtime_error(noWindowMessage(options));
  }
  const int scale = startScale();
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kFrameWidth * scale, kFrameHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) throw std::runtime_error(sdlError("cannot open a window"));
  SDL_SetWindowMinimumSize(window, kFrameWidth, kFrameHeight);
  setWindowIcon(window);
  display = x11Display(window);
  survive();
  displayFd = displayDescriptor(window);
  signals = std::make_unique<TerminationSignals>();
  if (!options.frameLogDir.empty())
    frameLog = std::make_unique<WindowFrameLog>(options.frameLogDir);
  SDL_StartTextInput();
  renderScreen(shown, phase, frame);
  paintAll();
}

// Xlib's answer to a broken connection is to print a line and exit: the
// files, the sound and a shell child would be left as they are. Instead the
// loss is kept, and wait() reports it as a hang-up.
void WindowFrontend::Impl::survive() {
  if (display == nullptr) return;
  XSetIOErrorExitHandler(display, markLost, &displayLost);
  previousIoHandler = XSetIOErrorHandler(sayNothing);
}

// A connection left open (lost) may still be spoken to on the way out; it
// must not reach this object then.
void WindowFrontend::Impl::stopSurviving() {
  if (display == nullptr) return;
  XSetIOErrorExitHandler(display, markLost, nullptr);
  if (!displayLost) XSetIOErrorHandler(previousIoHandler);
  display = nullptr;
}

void WindowFrontend::Impl::close() {
  signals.reset();
  // With the display gone SDL would wait for ever for the server to confirm
  // that the window went; the window went with the server.
  if (!displayLost) {
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  stopSurviving();
  window = nullptr;
  surface = nullptr;
  videoStarted = false;
}

// Brings the frame and the window to `next` in `nextPhase`, drawing only the
// cells whose pixels change; false when none did.
bool WindowFrontend::Impl::show(const VideoMemory& next, BlinkPhase nextPhase) {
  CellMask changed;
  if (haveScreen) {
    changed = changedCells(shown, phase, next, nextPhase);
  } else {
    changed.set();
  }
  if (&next != &shown) shown = next;
  phase = nextPhase;
  haveScreen = true;
  if (changed.none()) return false;
  const std::vector<CellArea> areas = changedAreas(changed);
  for (const CellArea& area : areas) renderArea(shown, phase, area, frame);
  paint(areas);
  return true;
}

// Takes the window's surface again; true when it is the one drawn before,
// false when it is new (all of it must be drawn) or there is none.
bool WindowFrontend::Impl::takeSurface() {
  SDL_Surface* now = SDL_GetWindowSurface(window);
  if (!surfaceStale && now == surface && now != nullptr && scaler) return true;
  x11Put.reset();
  surface = now;
  surfaceStale = false;
  if (surface == nullptr) return false;
  const auto [width, height] = shownSize(window, *surface);
  scaler.emplace(width, height);
  if (framePixelFormat(surface->format->format)) {
    staging.clear();
    staging.shrink_to_fit();
    x11Put = X11Put::of(window, *surface);
  } else {
    staging.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  }
  return false;
}

void WindowFrontend::Impl::paint(const std::vector<CellArea>& areas) {
  if (!takeSurface()) {
    paintAll();
    return;
  }
  if (frameLog) frameLog->drawing();
  const bool direct = staging.empty();
  auto* pixels = direct ? static_cast<uint32_t*>(surface->pixels) : staging.data();
  const int pitch = direct ? surface->pitch / 4 : surface->w;
  std::vector<SDL_Rect> rects;
  for (const CellArea& area : areas) {
    const PixelRect part = framePixelsOf(area);
    scaler->draw(frame, part, pixels, pitch);
    const PixelRect out = scaler->target(part);
    if (out.width == 0 || out.height == 0) continue;
    if (!direct) copyOut(out);
    rects.push_back(SDL_Rect{out.x, out.y, out.width, out.height});
  }
  if (!rects.empty() && !(x11Put && x11Put->put(*surface, rects)))
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  if (frameLog) frameLog->drawn(shown, phase, cue);
}

void WindowFrontend::Impl::paintAll() {
  takeSurface();
  if (surface == nullptr) return;
  if (frameLog) frameLog->drawing();
  const bool direct = staging.empty();
  auto* pixels = direct ? static_cast<uint32_t*>(surface->pixels) : staging.data();
  scaler->drawAll(frame, pixels, direct ? surface->pitch / 4 : surface->w);
  if (!direct) copyOut({0, 0, surface->w, surface->h});
  SDL_UpdateWindowSurface(window);
  if (frameLog) frameLog->drawn(shown, phase, cue);
}

// From the staging pixels to a surface of another format.
void WindowFrontend::Impl::copyOut(PixelRect rect) {
  const int bytes = surface->format->BytesPerPixel;
  auto* to = static_cast<uint8_t*>(surface->pixels) + rect.y * surface->pitch + rect.x * bytes;
  const uint32_t* from = staging.data() + rect.y * surface->w + rect.x;
  SDL_ConvertPixels(rect.width, rect.height, SDL_PIXELFORMAT_RGB888, from, surface->w * 4,
                    surface->format->format, to, surface->pitch);
}

void WindowFrontend::Impl::toggleFullScreen() {
  fullScreen = !fullScreen;
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  surfaceStale = true;
  paintAll();
}

// The blink and the title notice; true when the display was spoken to, so
// its events are to be looked at again before sleeping.
bool WindowFrontend::Impl::runTimers(Clock::time_point now) {
  bool spoke = false;
  if (now >= nextToggle) {
    nextToggle += kBlinkHalfPeriod;
    // After a long time away the phase goes on from now, not from the past.
    if (nextToggle <= now) nextToggle = now + kBlinkHalfPeriod;
    if (haveScreen && screenBlinks(shown)) {
      show(shown, BlinkPhase{!phase.on});
      spoke = true;
    } else {
      phase.on = !phase.on;  // the frame is the same in both phases
    }
  }
  if (titleBack && now >= *titleBack) {
    SDL_SetWindowTitle(window, kTitle);
    titleBack.reset();
    spoke = true;
  }
  return spoke;
}

// Milliseconds until the next of the deadline, a blink that shows and the
// end of a notice; -1 for none.
int WindowFrontend::Impl::sleepTime(std::optional<Clock::time_point> deadline,
                                    Clock::time_point now) const {
  int timeout = -1;
  if (haveScreen && screenBlinks(shown)) timeout = millisecondsUntil(nextToggle, now);
  if (titleBack) timeout = sooner(timeout, millisecondsUntil(*titleBack, now));
  if (deadline) timeout = sooner(timeout, millisecondsUntil(*deadline, now));
  if (displayFd < 0) timeout = sooner(timeout, kUnknownDisplaySliceMs);
  return timeout;
}

// One wait on the display, the signals and the watched descriptor; true when
// the watched one became readable.
bool WindowFrontend::Impl::sleep(int timeout, int watchFd) {
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  fds[count++] = pollfd{signals->fd(), POLLIN, 0};
  if (displayFd >= 0) fds[count++] = pollfd{displayFd, POLLIN, 0};
  const nfds_t watched = count;
  if (watchFd >= 0) fds[count++] = pollfd{watchFd, POLLIN, 0};
  if (::poll(fds.data(), count, timeout) <= 0) return false;
  return watchFd >= 0 && (fds[watched].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void WindowFrontend::Impl::notice(const std::string& text) {
  SDL_SetWindowTitle(window, text.c_str());
  titleBack = Clock::now() + kNoticeTime;
}

void WindowFrontend::Impl::copyScreen() {
  SDL_SetClipboardText(screenText(shown).c_str());
}

void WindowFrontend::Impl::paste(char* text, KeyQueue& keys) {
  if (text == nullptr) return;
  if (wholePastes.keeping()) {
    wholePastes.add(text, keys);
    SDL_free(text);
    return;
  }
  const KeyQueue typed = pasteKeys(text);
  SDL_free(text);
  keys.insert(keys.end(), typed.begin(), typed.end());
}

void WindowFrontend::Impl::screenshot() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const SavedScreenshot saved = saveScreenshot(frame, local);
  if (saved.error == 0) {
    notice("saved " + saved.name);
  } else {
    notice("cannot save " + saved.name + ": " + std::strerror(saved.error));
  }
}

void WindowFrontend::Impl::handle(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      if (terminate == 0) terminate = SIGHUP;
      break;
    case SDL_TEXTINPUT: {
      const KeyQueue typed = textInputKeys(event.text.text, keypadLetter);
      keypadLetter = 0;
      keys.insert(keys.end(), typed.begin(), typed.end());
      break;
    }
    case SDL_KEYDOWN: {
      keypadLetter = keypadTextLetter(event.key.keysym.sym, event.key.keysym.mod);
      const WindowKeyAction action = keyDownAction(event.key.keysym.sym, event.key.keysym.mod);
      using Kind = WindowKeyAction::Kind;
      if (action.kind == Kind::key) keys.push_back(action.key);
      if (event.key.repeat != 0) break;
      if (action.kind == Kind::toggleFullScreen) toggleFullScreen();
      if (action.kind == Kind::copy) copyScreen();
      if (action.kind == Kind::paste) paste(SDL_GetClipboardText(), keys);
      if (action.kind == Kind::screenshot) screenshot();
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_MIDDLE) paste(SDL_GetPrimarySelectionText(), keys);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surfaceStale = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        paintAll();
      }
      break;
    default:
      break;
  }
}

void WindowFrontend::Impl::drainEvents(KeyQueue& keys) {
  SDL_Event event;
  while (!displayLost && SDL_PollEvent(&event) != 0) handle(event, keys);
  if (terminate == 0) terminate = signals->take();
  if (terminate == 0 && displayLost) terminate = SIGHUP;
}

WindowFrontend::WindowFrontend(ToneDevice& tones, WindowOptions options)
    : impl_(std::make_unique<Impl>(tones, std::move(options))) {
  impl_->open();
}

WindowFrontend::~WindowFrontend() = default;

void WindowFrontend::present(const VideoMemory& screen, ScreenCue cue) {
  Impl& d = *impl_;
  if (d.displayLost) return;  // nothing shows it; the next wait ends the program
  // Keeps the window answering its desktop while the program writes.
  SDL_PumpEvents();
  std::string said = cueText(cue);
  const bool newCue = said != d.cue;
  d.cue = std::move(said);
  if (!d.show(screen, d.phase) && newCue && d.frameLog) d.frameLog->drawn(d.shown, d.phase, d.cue);
}

WaitResult WindowFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                                int watchFd) {
  Impl& d = *impl_;
  WaitResult result;
  const size_t before = keys.size();
  for (;;) {
    d.drainEvents(keys);
    if (d.terminate != 0) {
      result.terminatingSignal = d.terminate;
      return result;
    }
    if (keys.size() > before) return result;
    const Clock::time_point now = Clock::now();
    if (deadline && now >= *deadline) return result;
    if (d.runTimers(now)) continue;
    if (d.sleep(d.sleepTime(deadline, now), watchFd)) {
      result.watchReady = true;
      return result;
    }
  }
}

ToneDevice& WindowFrontend::toneDevice() {
  return impl_->tones;
}

void WindowFrontend::keepPastesWhole(bool on) {
  impl_->wholePastes.keep(on);
}

std::string WindowFrontend::takePaste() {
  return impl_->wholePastes.take();
}

}  // namespace zonedial::platform
