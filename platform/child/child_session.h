// Running a child program to its end on the program's screen, the way the
// console's runShell needs it: the keys go to the child, every change of the
// screen is shown, and one ScreenEvent::child cue is given when it ends.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child/child_terminal.h"
#include "platform/frontend.h"

namespace zonedial::platform {

// How long a child must have written nothing before a held line goes to it.
inline constexpr std::chrono::milliseconds kChildQuiet{50};
// A child that has written nothing yet is still starting, unless it stays
// silent this long.
inline constexpr std::chrono::milliseconds kChildStart{500};

// Which keys go to the child, and when. On a real-time front-end every key
// goes at once. Headless, keys were typed ahead all at once, so they are held
// and given a line at a time, each once the child has been quiet for
// kChildQuiet: a shell then reads each line at its own prompt, as when a
// person types. runChild also holds them while the child has not read the
// line before or is still starting. Keys not given stay for the program.
class KeyFeed {
 public:
  explicit KeyFeed(bool lineAtATime) : lineAtATime_(lineAtATime) {}

  // Takes every key out of `arrived`.
  void hold(KeyQueue& arrived);
  // The keys to send now; a partial last line goes only once input has ended.
  std::vector<Key> release(Clock::duration quietFor, bool inputEnded);
  bool holding() const { return !held_.empty(); }
  // Puts the keys not sent back at the front of `keys`, in order.
  void giveBack(KeyQueue& keys);

 private:
  bool lineAtATime_;
  std::deque<Key> held_;
};

struct ChildRun {
  int startError = 0;         // errno of ChildTerminal::start: nothing ran
  int terminatingSignal = 0;  // the front-end reported one: the child was hung up
  int outputError = 0;        // the front-end's output failed: the child was hung up
};

// Starts argv on `child` over `screen` (the cursor shown meanwhile) and runs
// it to its end; meanwhile a paste goes to the child whole (ChildTerminal::sendPaste). With input
// ended and nothing held, the child is sent an end-of-file whenever it has been quiet a while, and
// when that does not end it, its session is hung up, terminated and killed in turn, so a script
// that forgot "exit" still finishes and nothing can keep the program waiting.
ChildRun runChild(ChildTerminal& child, Frontend& frontend, VideoMemory& screen, KeyQueue& keys,
                  const std::vector<std::string>& argv, TextColours colours);

// The interpreter's arguments: interactive for the empty command, else "-c" and the command.
std::vector<std::string> interpreterArgv(const std::string& interpreter, std::string_view command);

}  // namespace zonedial::platform
