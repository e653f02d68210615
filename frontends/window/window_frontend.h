// The window front-end: the screen in a resizable SDL2 window of 640x400
// logical pixels, scaled by whole numbers (scaled down to fit a smaller
// window), keys from the window's keyboard (see frontends/common/sdl_keys.h),
// and the tone device it is given. Alt+Enter switches between the window and
// full screen; Ctrl+Shift+C copies the screen's text, Ctrl+Shift+V and the
// middle button paste a line as typed (all of it to a shell's program, see
// Frontend::keepPastesWhole), F12 saves a screenshot in the working
// directory.
//
// It draws into the window's own pixels (no OpenGL), only the cells that
// changed, and waits in one poll on the display connection, the signal pipe
// and the next deadline (a blink that shows, a pause's end, a notice in the
// title), so a session at the prompt costs next to nothing.
//
// Closing the window ends the program as a hang-up does: wait() returns
// WaitResult::terminatingSignal = SIGHUP. So does losing the display (the X
// server went away): Xlib is kept from exiting, and nothing more is drawn. A terminating signal
// (see termination_signals.h) does not end the process either; it is reported by wait() the same
// way, so the console ends the program in order.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/frontend.h"

namespace zonedial::platform {

// What the window needs of the process's environment, handed in by whoever
// builds it (the front-end reads no variable of its own). Empty is unset.
struct WindowOptions {
  std::string videoDriver;  // the SDL video driver asked for (SDL reads it itself too)
  std::string display;      // the X11 display; without it and Wayland, no window
  bool wayland = false;     // a Wayland display is named
  // For tests: where every frame shown is recorded (window_frame_log.h).
  std::filesystem::path frameLogDir;
};

class WindowFrontend final : public Frontend {
 public:
  // Opens the window; throws std::runtime_error when no display can be
  // opened. `tones` must outlive this. Signal dispositions are process-wide,
  // so at most one WindowFrontend may exist at a time.
  WindowFrontend(ToneDevice& tones, WindowOptions options);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  void present(const VideoMemory& screen, ScreenCue cue) override;
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;
  bool realTime() const override { return true; }
  bool interactive() const override { return true; }
  ToneDevice& toneDevice() override;
  void keepPastesWhole(bool on) override;
  std::string takePaste() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial::platform
