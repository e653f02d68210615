#include "platform/child/child_session.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/child/exit_word.h"

namespace zonedial::platform {

namespace {

constexpr char kEndOfFile = 0x04;
// A shell at its prompt ends at the first end of file, a command it runs
// that reads its input at the next; so they come quickly.
constexpr auto kEndOfFileInterval = std::chrono::milliseconds(250);
constexpr int kEndOfFileTries = 3;
constexpr std::array kEndingSignals = {SIGHUP, SIGTERM, SIGKILL};

bool isEnter(Key key) {
  return key.kind == Key::Kind::character && key.code == ascii::kEnter;
}

// The ways a child whose input has ended is asked to finish: an end of file
// a few times, then its session hung up, terminated and killed, each signal
// a grace of kEndGrace after the one before, as ChildTerminal::end does.
class EndOfInput {
 public:
  void nudge(ChildTerminal& child, Clock::time_point now) {
    const auto signalsSent = static_cast<std::size_t>(std::max(0, sent_ - kEndOfFileTries));
    if (signalsSent == kEndingSignals.size()) return;
    const Clock::duration interval =
        signalsSent > 0 ? Clock::duration(kEndGrace) : Clock::duration(kEndOfFileInterval);
    if (sent_ > 0 && now - last_ < interval) return;
    if (sent_ < kEndOfFileTries) {
      child.sendBytes(std::string(1, kEndOfFile));
    } else {
      child.signalSession(kEndingSignals[signalsSent]);
    }
    ++sent_;
    last_ = now;
  }

 private:
  int sent_ = 0;
  Clock::time_point last_{};
};

// While the child runs, pastes come whole, for the child alone.
class PastesKeptWhole {
 public:
  explicit PastesKeptWhole(Frontend& frontend) : frontend_(frontend) {
    frontend_.keepPastesWhole(true);
  }
  ~PastesKeptWhole() { frontend_.keepPastesWhole(false); }
  PastesKeptWhole(const PastesKeptWhole&) = delete;
  PastesKeptWhole& operator=(const PastesKeptWhole&) = delete;

 private:
  Frontend& frontend_;
};

}  // namespace

void KeyFeed::hold(KeyQueue& arrived) {
  held_.insert(held_.end(), arrived.begin(), arrived.end());
  arrived.clear();
}

std::vector<Key> KeyFeed::release(Clock::duration quietFor, bool inputEnded) {
  if (!lineAtATime_) {
    std::vector<Key> all(held_.begin(), held_.end());
    held_.clear();
    return all;
  }
  if (quietFor < kChildQuiet) return {};
  auto end = std::find_if(held_.begin(), held_.end(), isEnter);
  if (end != held_.end()) {
    ++end;
  } else if (!inputEnded) {
    return {};
  }
  std::vector<Key> line(held_.begin(), end);
  held_.erase(held_.begin(), end);
  return line;
}

void KeyFeed::giveBack(KeyQueue& keys) {
  // A paste kept whole was the child's; its text goes with the child.
  std::erase_if(held_, [](Key key) { return key.kind == Key::Kind::paste; });
  keys.insert(keys.begin(), held_.begin(), held_.end());
  held_.clear();
}

ChildRun runChild(ChildTerminal& child, Frontend& frontend, VideoMemory& screen, KeyQueue& keys,
                  const std::vector<std::string>& argv, TextColours colours) {
  ChildRun run;
  run.startError = child.start(argv, screen, colours);
  if (run.startError != 0) return run;
  const bool cursorWasVisible = screen.cursorVisible;
  screen.cursorVisible = true;
  frontend.present(screen, {});
  const PastesKeptWhole pastesKeptWhole(frontend);
  const auto send = [&child, &frontend](Key key) {
    if (key.kind == Key::Kind::paste) {
      child.sendPaste(frontend.takePaste());
    } else {
      child.sendKey(key);
    }
  };
  KeyFeed feed(!frontend.realTime());
  feed.hold(keys);
  EndOfInput endOfInput;
  // An interpreter started without a command is the user's to leave by typing EXIT.
  const bool interactive = argv.size() == 1;
  ExitWord exitWord;
  bool inputEnded = false;
  // The last output or line sent: quiet is measured from either.
  const Clock::time_point started = Clock::now();
  Clock::time_point lastActivity = started;
  while (!child.finished()) {
    const auto now = Clock::now();
    const bool ready =
        frontend.realTime() ||
        (child.unreadInput() == 0 && (child.hasWritten() || now - started >= kChildStart));
    if (ready) {
      const auto keysNow = feed.release(now - lastActivity, inputEnded);
      for (Key key : keysNow) {
        if (!interactive) {
          send(key);
          continue;
        }
        for (Key sent : exitWord.translate(key)) send(sent);
      }
      if (!keysNow.empty()) lastActivity = now;
      if (inputEnded && !feed.holding() && now - lastActivity >= kChildQuiet) {
        endOfInput.nudge(child, now);
      }
    }
    // Keys, output and the child's end all end the wait. A deadline only
    // where something is due without them: the next line once the child is
    // quiet, the nudges of an ended input, keys the child has no room for
    // yet, or a look for an end that cannot be watched.
    const bool timed = !frontend.realTime() || inputEnded || feed.holding() ||
                       child.inputHeldBack() || !child.endIsWatched();
    const auto quietAt = lastActivity + kChildQuiet;
    std::optional<Clock::time_point> deadline;
    if (timed) deadline = quietAt > now ? quietAt : now + kChildQuiet;
    const WaitResult result = frontend.wait(keys, deadline, child.waitFd());
    feed.hold(keys);
    inputEnded = inputEnded || result.inputEnded;
    if (result.endsProgram()) {
      run.terminatingSignal = result.terminatingSignal;
      run.outputError = result.outputError;
      child.hangUp();
      break;
    }
    if (child.pump(screen)) {
      lastActivity = Clock::now();
      frontend.present(screen, {});
    }
  }
  screen.cursorVisible = cursorWasVisible;
  feed.giveBack(keys);
  frontend.present(screen, {ScreenEvent::child});
  return run;
}

std::vector<std::string> interpreterArgv(const std::string& interpreter, std::string_view command) {
  if (command.empty()) return {interpreter};
  return {interpreter, "-c", std::string(command)};
}

}  // namespace zonedial::platform
