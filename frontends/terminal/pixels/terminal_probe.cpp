/*
 * Asks the terminal what it can draw and how large its cells are, and works out the multiplexer
 * and cell size from plain values. probeTerminal() switches the input to raw reading, writes the
 * queries in one go, then feeds whatever arrives to a ReplyReader until the DA1 reply, the
 * deadline or a failed read. The reader separates replies from typed keys, and both are returned
 * even when the wait was cut short.
 */
#include "frontends/terminal/pixels/terminal_probe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/process/full_write.h"

namespace zonedial::platform {
namespace {

using ProbeClock = std::chrono::steady_clock;

// Raw reading for the probe's duration; the modes come back unflushed.
class QuietInput {
 public:
  // When `fd` is not a terminal, tcgetattr fails, active_ stays false and the destructor changes
  // nothing. VMIN and VTIME of 0 make read() return at once with what is there, so only poll()
  // waits.
  explicit QuietInput(int fd) : fd_(fd) {
    if (tcgetattr(fd, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    active_ = tcsetattr(fd, TCSANOW, &quiet) == 0;
  }
  ~QuietInput() {
    if (active_) tcsetattr(fd_, TCSANOW, &saved_);
  }
  QuietInput(const QuietInput&) = delete;
  QuietInput& operator=(const QuietInput&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

bool isSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

// tmux is tested first because its sessions may also carry a TERM starting with "screen": with
// TMUX set and TERM "screen" the result is tmux.
Multiplexer multiplexerOf(const char* tmux, const char* sty, const char* term) {
  const std::string_view type = isSet(term) ? term : "";
  if (isSet(tmux) || type.starts_with("tmux")) return Multiplexer::tmux;
  if (isSet(sty) || type.starts_with("screen")) return Multiplexer::screen;
  return Multiplexer::none;
}

std::string_view multiplexerName(Multiplexer multiplexer) {
  switch (multiplexer) {
    case Multiplexer::tmux:
      return "tmux";
    case Multiplexer::screen:
      return "screen";
    case Multiplexer::none:
      break;
  }
  return "none";
}

std::string probeQueries(const ProbeQuestions& questions) {
  std::string out;
  if (questions.graphics) {
    out += "\x1b_Gi=" + std::to_string(kQueryImageId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  }
  if (questions.cellSize) out += "\x1b[16t\x1b[14t";
  out += "\x1b[c";
  return out;
}

ProbeResult probeTerminal(int input, int output, const ProbeQuestions& questions,
                          std::chrono::milliseconds deadline) {
  // Set before the queries go out, so that a quick reply is neither echoed nor held back until a
  // newline.
  const QuietInput quiet(input);
  writeFully(output, probeQueries(questions));
  ReplyReader reader;
  const auto end = ProbeClock::now() + deadline;
  while (!reader.done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - ProbeClock::now()).count();
    if (left <= 0) break;
    pollfd fd{input, POLLIN, 0};
    // The cast above drops the fraction of a millisecond; adding 1 keeps poll() from timing out
    // before the deadline. With 5.7 ms left it waits 6, not 5.
    const int ready = poll(&fd, 1, static_cast<int>(left) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (fd.revents & POLLIN) == 0) break;
    std::array<char, 512> buffer{};
    const ssize_t n = read(input, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  // Must come before takeKeys(): a lone Esc still held as a possible reply start joins the keys
  // here.
  reader.finish();
  return {reader.replies(), reader.takeKeys()};
}

// Sources are tried in order, and each needs all of its values above zero. Division drops the
// remainder, so 805 pixels over 80 columns give a width of 10. The zero size at the end means
// unknown.
CellSize cellSizeOf(int textRows, int textColumns, int pixelWidth, int pixelHeight,
                    const TerminalReplies& replies) {
  if (textRows > 0 && textColumns > 0 && pixelWidth > 0 && pixelHeight > 0) {
    return {pixelWidth / textColumns, pixelHeight / textRows};
  }
  if (replies.cellWidth > 0 && replies.cellHeight > 0) {
    return {replies.cellWidth, replies.cellHeight};
  }
  if (textRows > 0 && textColumns > 0 && replies.areaWidth > 0 && replies.areaHeight > 0) {
    return {replies.areaWidth / textColumns, replies.areaHeight / textRows};
  }
  return {};
}

// Empty replies are passed, so a result can only come from the kernel's own pixel fields.
CellSize kernelCellSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return cellSizeOf(size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel, {});
}

}  // namespace zonedial::platform
