// The small interface every front-end (terminal, headless, window, teletype)
// implements: show the video memory, collect keys, give the tone device, and
// step aside for a child program. The console talks to nothing else of the
// machine's screen and keyboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The event's word, as snapshots and test probes name it.
constexpr const char* screenEventName(ScreenEvent event) {
  switch (event) {
    case ScreenEvent::pause:
      return "pause";
    case ScreenEvent::input:
      return "input";
    case ScreenEvent::key:
      return "key";
    case ScreenEvent::child:
      return "child";
    case ScreenEvent::end:
      return "end";
    case ScreenEvent::refresh:
      break;
  }
  return "refresh";
}

struct WaitResult {
  bool inputEnded = false;    // no key will ever come again (headless end of input)
  bool watchReady = false;    // the watched descriptor became readable
  int terminatingSignal = 0;  // a terminating signal arrived: end the program now
  // The errno of the first write of the program's output that failed (its
  // reader has gone, a full device): end the program now. A front-end whose
  // output failed returns it from every wait at once.
  int outputError = 0;

  bool endsProgram() const { return terminatingSignal != 0 || outputError != 0; }
};

// One step of what the program writes, told the moment it happens. A
// front-end that shows the output as lines in the order written (teletype)
// follows these; those that show the video memory ignore them.
struct OutputStep {
  enum class Kind : uint8_t {
    character,  // `character` (code page 437) was written at the cursor and landed at row, column
    lineEnd,    // the cursor went to the start of the next row
    scroll,     // rows 1-24 moved up one
    clear,      // the whole screen was cleared (a mode switch clears it too)
    picture,    // `words` say what the screen draws next, for whoever cannot see it
  };
  Kind kind = Kind::character;
  int row = 0;
  int column = 0;
  uint8_t character = 0;
  std::string_view words;  // valid only during the call
};

// How a child program run on the front-end's own terminal ended.
struct OwnTerminalRun {
  int startError = 0;         // errno of the failed start: nothing ran
  int terminatingSignal = 0;  // SIGTERM, SIGHUP or SIGINT came meanwhile: the child was hung up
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

  // While on (a child program runs on our pseudo-terminal screen), a paste
  // is not typed: one Key::paste comes among the keys where it came, and
  // takePaste gives its text whole (whole_pastes.h). Off again drops the
  // pastes not taken. A front-end that takes no paste ignores it.
  virtual void keepPastesWhole(bool /*on*/) {}
  // The text of the oldest paste kept whole and not yet taken; "" when none.
  virtual std::string takePaste() { return {}; }

  // Told every step of the output as the console makes it, before the next
  // present(), when followsOutput() says so. Ignored by default.
  virtual void follow(const OutputStep& /*step*/) {}
  // Whether follow() wants the steps of the text: the console then writes
  // text a character at a time, which costs more for a long listing.
  virtual bool followsOutput() const { return false; }

  // Runs argv (argv[0] searched on PATH) on the front-end's own terminal, as
  // the system runs a program, and returns when it has ended. nullopt: the
  // front-end has no terminal to lend, and the console runs the child on its
  // pseudo-terminal screen instead (the default).
  virtual std::optional<OwnTerminalRun> runOnOwnTerminal(const std::vector<std::string>& /*argv*/) {
    return std::nullopt;
  }
};

// Hands the screen to the front-end with its rows in order (VideoMemory::settle).
inline void presentSettled(Frontend& frontend, VideoMemory& screen, ScreenCue cue) {
  screen.settle();
  frontend.present(screen, cue);
}

}  // namespace zonedial::platform
