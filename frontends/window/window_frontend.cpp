#include "frontends/window/window_frontend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/frame_render.h"
#include "frontends/window/window_keys.h"
#include "platform/signals/termination_signals.h"

namespace zonedial::platform {
namespace {

constexpr const char* kTitle = "ZONEDIAL 2.0";
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(270);
// A watched descriptor cannot wake SDL's wait, so it is looked at this often.
constexpr int kWatchSliceMs = 10;
constexpr int kLargestStartScale = 2;
// Turns a terminating signal into an SDL event, so a wait for events wakes
// without polling: a thread of ours waits on the signals' descriptor and
// pushes the event (which a signal handler itself may not do).
class SignalRelay {
 public:
  explicit SignalRelay(uint32_t eventType) : eventType_(eventType) {
    // Close-on-exec: a child program must not hold our pipe open.
    if (::pipe2(stop_.data(), O_CLOEXEC) != 0)
      throw std::runtime_error("cannot create a pipe for signals");
    thread_ = std::thread([this] { relay(); });
  }
  ~SignalRelay() {
    ::close(stop_[1]);  // ends the relay's wait
    thread_.join();
    ::close(stop_[0]);
  }
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  int pending() { return signals_.take(); }

 private:
  // One event is enough: a terminating signal stays reported.
  void relay() const {
    std::array<pollfd, 2> fds{pollfd{signals_.fd(), POLLIN, 0}, pollfd{stop_[0], POLLIN, 0}};
    for (;;) {
      const int ready = ::poll(fds.data(), fds.size(), -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents != 0) return;
      if (fds[0].revents != 0) break;
    }
    SDL_Event event{};
    event.type = eventType_;
    SDL_PushEvent(&event);
  }

  uint32_t eventType_;
  TerminationSignals signals_;
  std::array<int, 2> stop_{-1, -1};
  std::thread thread_;
};

std::string sdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// Without a display SDL falls back to a driver that shows nothing, silently.
bool drawsNowhere(const char* driver) {
  if (driver == nullptr) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && std::strcmp(asked, driver) == 0) return false;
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

bool sameScreen(const VideoMemory& a, const VideoMemory& b) {
  return a.mode == b.mode && a.cells == b.cells && a.pixels == b.pixels &&
         a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
         a.cursorVisible == b.cursorVisible;
}

// Whole milliseconds until `then`, rounded up so a wait does not end early.
int millisecondsUntil(Clock::time_point then, Clock::time_point now) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

}  // namespace

struct WindowFrontend::Impl {
  explicit Impl(ToneDevice& t) : tones(t), frame(kFramePixels) {}
  ~Impl() { close(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  ToneDevice& tones;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::unique_ptr<SignalRelay> signals;
  uint32_t signalEvent = 0;
  std::vector<uint32_t> frame;
  VideoMemory shown;
  bool haveScreen = false;
  bool fullScreen = false;
  BlinkPhase phase;
  Clock::time_point nextToggle = Clock::now() + kBlinkHalfPeriod;
  int terminate = 0;

  void open();
  void close();
  void draw();
  void show();
  void toggleBlink(Clock::time_point now);
  void toggleFullScreen();
  void handle(const SDL_Event& event, KeyQueue& keys);
  void drainEvents(KeyQueue& keys);
};

namespace {

bool environmentSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

// Settled before SDL tries its drivers: each one it tries and cannot use
// writes its own complaint to standard error. Throws when no display is named.
void chooseVideoDriver() {
  if (environmentSet("SDL_VIDEODRIVER") || environmentSet("WAYLAND_DISPLAY")) return;
  if (!environmentSet("DISPLAY")) {
    throw std::runtime_error("cannot open a window: no display (DISPLAY is not set)");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

std::string noWindowMessage() {
  if (environmentSet("DISPLAY") && !environmentSet("WAYLAND_DISPLAY")) {
    return std::string("cannot open a window: cannot connect to display ") + SDL_getenv("DISPLAY");
  }
  return sdlError("cannot open a window");
}

}  // namespace

void WindowFrontend::Impl::open() {
  chooseVideoDriver();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A program that mostly waits at a prompt should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(noWindowMessage());
  videoStarted = true;
  if (drawsNowhere(SDL_GetCurrentVideoDriver())) throw std::runtime_error(noWindowMessage());
  const int scale = startScale();
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kFrameWidth * scale, kFrameHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) throw std::runtime_error(sdlError("cannot open a window"));
  SDL_SetWindowMinimumSize(window, kFrameWidth, kFrameHeight);
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) throw std::runtime_error(sdlError("cannot draw in the window"));
  SDL_RenderSetLogicalSize(renderer, kFrameWidth, kFrameHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              kFrameWidth, kFrameHeight);
  if (texture == nullptr) throw std::runtime_error(sdlError("cannot draw in the window"));
  signalEvent = SDL_RegisterEvents(1);
  signals = std::make_unique<SignalRelay>(signalEvent);
  SDL_StartTextInput();
  renderScreen(shown, phase, frame);
  draw();
}

void WindowFrontend::Impl::close() {
  signals.reset();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted = false;
}

// The texture changes only here, when the frame did.
void WindowFrontend::Impl::draw() {
  SDL_UpdateTexture(texture, nullptr, frame.data(), kFrameWidth * sizeof(uint32_t));
  show();
}

void WindowFrontend::Impl::show() {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void WindowFrontend::Impl::toggleBlink(Clock::time_point now) {
  phase.on = !phase.on;
  // After a long time away the phase goes on from now, not from the past.
  nextToggle = std::max(nextToggle + kBlinkHalfPeriod, now);
  if (haveScreen && screenBlinks(shown)) {
    renderScreen(shown, phase, frame);
    draw();
  }
}

void WindowFrontend::Impl::toggleFullScreen() {
  fullScreen = !fullScreen;
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  show();
}

void WindowFrontend::Impl::handle(const SDL_Event& event, KeyQueue& keys) {
  if (event.type == signalEvent) {
    if (terminate == 0) terminate = signals->pending();
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      if (terminate == 0) terminate = SIGHUP;
      break;
    case SDL_TEXTINPUT: {
      const KeyQueue typed = textInputKeys(event.text.text);
      keys.insert(keys.end(), typed.begin(), typed.end());
      break;
    }
    case SDL_KEYDOWN: {
      const WindowKeyAction action = keyDownAction(event.key.keysym.sym, event.key.keysym.mod);
      if (action.kind == WindowKeyAction::Kind::key) keys.push_back(action.key);
      if (action.kind == WindowKeyAction::Kind::toggleFullScreen && !event.key.repeat) {
        toggleFullScreen();
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        show();
      }
      break;
    default:
      break;
  }
}

void WindowFrontend::Impl::drainEvents(KeyQueue& keys) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, keys);
  if (terminate == 0) terminate = signals->pending();
}

WindowFrontend::WindowFrontend(ToneDevice& tones) : impl_(std::make_unique<Impl>(tones)) {
  impl_->open();
}

WindowFrontend::~WindowFrontend() = default;

void WindowFrontend::present(const VideoMemory& screen, ScreenCue) {
  Impl& d = *impl_;
  // Keeps the window answering its desktop while the program writes.
  SDL_PumpEvents();
  if (d.haveScreen && sameScreen(d.shown, screen)) return;
  d.shown = screen;
  d.haveScreen = true;
  renderScreen(d.shown, d.phase, d.frame);
  d.draw();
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
    if (watchFd >= 0) {
      pollfd watched{watchFd, POLLIN, 0};
      if (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR))) {
        result.watchReady = true;
        return result;
      }
    }
    Clock::time_point now = Clock::now();
    if (deadline && now >= *deadline) return result;
    if (now >= d.nextToggle) d.toggleBlink(now);
    now = Clock::now();
    int timeout = -1;
    if (d.haveScreen && screenBlinks(d.shown)) timeout = millisecondsUntil(d.nextToggle, now);
    if (deadline) {
      const int left = millisecondsUntil(*deadline, now);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    if (watchFd >= 0) timeout = timeout < 0 ? kWatchSliceMs : std::min(timeout, kWatchSliceMs);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) d.handle(event, keys);
  }
}

ToneDevice& WindowFrontend::toneDevice() {
  return impl_->tones;
}

}  // namespace zonedial::platform
