// The small interface every front-end (terminal, headless, window) implements:
// show the video memory, collect keys, give the tone device, and step aside
// for a child program. The console talks to nothing else of the machine's
// screen and keyboard.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/key.h"
#include "platform/tone_device.h"
#include "platform/video_memory.h"

namespace zonedial::platform {

using Clock = std::chrono::steady_clock;

// Why the console shows the screen. The headless front-end takes a snapshot
// for every cue but refresh; the others simply draw what changed.
enum class ScreenEvent { refresh, pause, input, key, child, end };

struct ScreenCue {
  ScreenEvent event = ScreenEvent::refresh;
  long pauseCount = 0;  // for ScreenEvent::pause
};

struct WaitResult {
  bool inputEnded = false;    // no key will ever come again (headless end of input)
  bool watchReady = false;    // the watched descriptor became readable
  int terminatingSignal = 0;  // a terminating signal arrived: end the program now
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  virtual void present(const VideoMemory& screen, ScreenCue cue) = 0;

  // Collects keys into `keys` until at least one key was queued, the deadline
  // passes, or `watchFd` (when >= 0) is readable. With no deadline it waits for
  // a key. Sleeps; never spins. A front-end in which time does not pass
  // (headless) returns at once when a deadline is given and nothing is
  // watched; with a watched descriptor every front-end waits in real time.
  virtual WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                          int watchFd = -1) = 0;

  // False for headless: counted pauses take no time.
  virtual bool realTime() const = 0;

  // False when keyboard or screen is redirected (no "Hit any key" then).
  virtual bool interactive() const = 0;

  virtual ToneDevice& toneDevice() = 0;

  // Input bytes read from standard input but not yet made keys. A front-end
  // that reads its input ahead (headless) gives them up, so a program that
  // takes over the process can be handed them.
  virtual std::string takeUnreadInput() { return {}; }
};

}  // namespace zonedial::platform
