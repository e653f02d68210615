#include "frontends/teletype/teletype_frontend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "frontends/common/announced_tones.h"
#include "frontends/teletype/own_terminal_child.h"
#include "platform/codes/cp437.h"

namespace zonedial::platform {

namespace {

constexpr char kBell = '\a';
// How often to look whether a child fed by a pipe has read its last line,
// or has ended where the system cannot tell that by a descriptor.
constexpr int kChildLookMs = 10;

bool terminalEchoes(int inputFd, int outputFd) {
  termios modes{};
  return ::isatty(inputFd) != 0 && ::isatty(outputFd) != 0 && ::tcgetattr(inputFd, &modes) == 0 &&
         (modes.c_lflag & ECHO) != 0;
}

int timeoutMs(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = *deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// The interpreters here know only "exit"; the program says "Type EXIT".
std::string exitInLowerCase(const std::string& line) {
  std::string word = line;
  word.erase(0, word.find_first_not_of(' '));
  word.erase(word.find_last_not_of(' ') + 1);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "exit" ? word : line;
}

}  // namespace

// The given tone device, with the teletype's words for what it plays and
// its own bell.
class TeletypeFrontend::Tones : public AnnouncedTones {
 public:
  Tones(ToneDevice& inner, TeletypeFrontend& owner)
      : AnnouncedTones(inner, [&owner] { owner.write(owner.printer().note(kTunePlays)); }),
        owner_(owner) {}

  // One bell per line typed, however many of its keys did not fit.
  void beep() override {
    if (!rang_) owner_.write(std::string(1, kBell));
    rang_ = true;
  }
  void lineTyped() { rang_ = false; }

 private:
  TeletypeFrontend& owner_;
  bool rang_ = false;
};

TeletypeFrontend::TeletypeFrontend(int inputFd, int outputFd, ToneDevice& tones)
    : inputFd_(inputFd),
      output_(outputFd),
      interactive_(::isatty(inputFd) != 0 && ::isatty(outputFd) != 0),
      selfEcho_(!terminalEchoes(inputFd, outputFd)),
      tones_(std::make_unique<Tones>(tones, *this)) {}

TeletypeFrontend::~TeletypeFrontend() = default;

ToneDevice& TeletypeFrontend::toneDevice() {
  return *tones_;
}

void TeletypeFrontend::write(const std::string& bytes) {
  output_.write(bytes);
}

void TeletypeFrontend::follow(const OutputStep& step) {
  tones_->outputMade();
  write(printer_.follow(step));
}

void TeletypeFrontend::present(const VideoMemory& /*screen*/, ScreenCue cue) {
  switch (cue.event) {
    case ScreenEvent::refresh:
      return;
    case ScreenEvent::input:
      write(printer_.promptForLine());
      want_ = Want::line;
      return;
    case ScreenEvent::key:
      write(printer_.promptForKey());
      want_ = Want::key;
      return;
    case ScreenEvent::end:
      write(printer_.finish());
      return;
    case ScreenEvent::pause:
    case ScreenEvent::child:
      write(printer_.flush());
      return;
  }
}

std::optional<TeletypeFrontend::TypedLine> TeletypeFrontend::takeLine() {
  const auto end = input_.find('\n');
  if (end == std::string::npos && !(inputEnded_ && !input_.empty())) return std::nullopt;
  TypedLine line;
  line.complete = end != std::string::npos;
  line.bytes = input_.substr(0, end);
  input_.erase(0, line.complete ? end + 1 : std::string::npos);
  // A terminal or a file may end lines with CR LF; CR is never typed inside a line.
  std::erase(line.bytes, '\r');
  return line;
}

void TeletypeFrontend::deliver(KeyQueue& keys, const TypedLine& line) {
  KeyQueue typed;
  KeyDecoder decoder;
  decoder.feed(line.bytes, typed);
  decoder.flush(typed);
  std::string echo;
  for (const Key& key : typed) {
    if (key.kind == Key::Kind::character && key.code >= ' ') echo += static_cast<char>(key.code);
  }
  if (want_ == Want::line) keys.insert(keys.end(), typed.begin(), typed.end());
  if (line.complete) keys.push_back(Key::character(ascii::kEnter));
  if (selfEcho_) write(cp437ToUtf8(echo) + (line.complete ? "\n" : ""));
  if (line.complete) printer_.entered();
  tones_->lineTyped();
  want_ = Want::nothing;
}

void TeletypeFrontend::readInput() {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(inputFd_, buffer.data(), buffer.size());
    if (n > 0) {
      input_.append(buffer.data(), static_cast<std::size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    inputEnded_ = true;  // the end, or input that cannot be read any more
    return;
  }
}

WaitResult TeletypeFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                                  int watchFd) {
  for (;;) {
    const auto pending = signals_.take();
    if (pending.terminate != 0) return {.terminatingSignal = pending.terminate};
    if (output_.error() != 0) return {.outputError = output_.error()};
    if (pending.breakKey) {
      keys.push_back(Key::ctrlBreak());
      printer_.cursorMoved();  // the terminal echoed ^C or ^\ where the cursor was
      return {};
    }
    // A wait for a key with no cue before it (the error report's last wait).
    if (want_ == Want::nothing && !deadline && watchFd < 0) {
      write(printer_.promptForKey());
      want_ = Want::key;
    }
    if (want_ != Want::nothing) {
      if (auto line = takeLine()) {
        deliver(keys, *line);
        return {};
      }
    }
    if (inputEnded_ && input_.empty() && (want_ != Want::nothing || !deadline)) {
      return {.inputEnded = true};
    }
    std::array<pollfd, 5> fds{pollfd{inputEnded_ ? -1 : inputFd_, POLLIN, 0},
                              pollfd{watchFd, POLLIN, 0}, pollfd{signals_.terminateFd(), POLLIN, 0},
                              pollfd{signals_.breakFd(), POLLIN, 0}, output_.readerWatch()};
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs(deadline));
    if (ready == 0) return {.inputEnded = inputEnded_ && input_.empty()};
    if (ready < 0) continue;  // EINTR: the signal pipes tell why
    output_.noticed(fds[4]);
    if (fds[1].revents != 0) return {.watchReady = true};
    if (fds[0].revents != 0) readInput();
  }
}

std::string TeletypeFrontend::takeUnreadInput() {
  return std::exchange(input_, {});
}

void TeletypeFrontend::feedChild(OwnTerminalChild& child) {
  if (child.feedFd() < 0 || child.unreadFeed() > 0) return;
  if (auto line = takeLine()) {
    const std::string bytes = exitInLowerCase(line->bytes) + (line->complete ? "\n" : "");
    if (selfEcho_) write(bytes);
    if (writeFully(child.feedFd(), bytes) != 0) return;  // the child closed its input
    if (!line->complete) child.closeFeed();
    return;
  }
  if (inputEnded_ && input_.empty()) child.closeFeed();
}

std::optional<OwnTerminalRun> TeletypeFrontend::runOnOwnTerminal(
    const std::vector<std::string>& argv) {
  write(printer_.flush());
  // Nothing is started for an output that is gone: the next wait ends the program.
  if (output_.error() != 0) return OwnTerminalRun{};
  OwnTerminalChild child;
  const bool feed = ::isatty(inputFd_) == 0;
  OwnTerminalRun run;
  run.startError = child.start(argv, inputFd_, feed);
  if (run.startError != 0) return run;
  while (!child.finished()) {
    const auto pending = signals_.take();
    if (pending.terminate != 0) {
      child.hangUp();
      run.terminatingSignal = pending.terminate;
      break;
    }
    if (feed) feedChild(child);
    const bool reading = feed && !inputEnded_;
    // Ctrl-C typed meanwhile is the child's (on the terminal it does not reach us).
    std::array<pollfd, 4> fds{
        pollfd{reading ? inputFd_ : -1, POLLIN, 0}, pollfd{child.endFd(), POLLIN, 0},
        pollfd{signals_.terminateFd(), POLLIN, 0}, pollfd{signals_.breakFd(), POLLIN, 0}};
    const bool look = feed || child.endFd() < 0;
    if (::poll(fds.data(), fds.size(), look ? kChildLookMs : -1) > 0 && fds[0].revents != 0) {
      readInput();
    }
  }
  // What the child did not read is the program's again, ahead of the rest.
  if (feed) input_.insert(0, child.takeUnreadFeed());
  printer_.entered();
  return run;
}

}  // namespace zonedial::platform
