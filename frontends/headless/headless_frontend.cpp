#include "frontends/headless/headless_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "frontends/common/screen_text.h"
#include "platform/raster/png_writer.h"

namespace zonedial::platform {
namespace {

// Bytes of a key sequence split between two writes of the sender arrive
// within this time; a lone Esc is one that nothing follows in it.
constexpr int kSequenceWaitMs = 50;
// Reads per look at the input, so that endless input cannot hold the program.
constexpr int kReadsPerLook = 16;

std::string header(const VideoMemory& screen, int number, ScreenCue cue) {
  std::string line = "=== ";
  line.append(std::to_string(number)).append(" ").append(screenEventName(cue.event));
  if (cue.event == ScreenEvent::pause) line.append("=").append(std::to_string(cue.pauseCount));
  line.append(" mode=").append(std::to_string(screen.mode));
  line.append(" cursor=").append(std::to_string(screen.cursorRow));
  line.append(",").append(std::to_string(screen.cursorColumn)).append("\n");
  return line;
}

std::string attributeRow(const VideoMemory& screen, int row) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string line;
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    line += kDigits[cell.foreground & 31];
    line += kDigits[cell.background & 15];
  }
  return line + "\n";
}

}  // namespace

// Catches the terminating signals into a pipe that wait() polls, and puts
// the previous handlers back when it goes. A signal ignored when it starts
// stays ignored, as a program started in the background expects.
std::string formatSnapshot(const VideoMemory& screen, int number, ScreenCue cue, bool attributes) {
  std::string text = header(screen, number, cue);
  for (int row = 1; row <= kRows; ++row) text += screenTextRow(screen, row) + "\n";
  if (attributes) {
    for (int row = 1; row <= kRows; ++row) text += attributeRow(screen, row);
  }
  return text;
}

HeadlessFrontend::HeadlessFrontend(int inputFd, int outputFd, ToneDevice& tones,
                                   HeadlessOptions options)
    : inputFd_(inputFd),
      output_(outputFd),
      tones_(tones),
      options_(std::move(options)),
      signals_(std::make_unique<TerminationSignals>()) {}

HeadlessFrontend::~HeadlessFrontend() = default;

void HeadlessFrontend::present(const VideoMemory& screen, ScreenCue cue) {
  if (cue.event == ScreenEvent::refresh) return;
  ++snapshots_;
  // The picture first: a reader that has seen the text may look for it.
  if (screen.mode == 8 && !options_.snapshotDir.empty()) writePicture(screen);
  output_.write(formatSnapshot(screen, snapshots_, cue, options_.attributes));
}

void HeadlessFrontend::writePicture(const VideoMemory& screen) {
  std::error_code ignored;  // a directory that cannot be made shows in the write below
  std::filesystem::create_directories(options_.snapshotDir, ignored);
  const auto path = options_.snapshotDir / (std::to_string(snapshots_) + ".png");
  if (writePng(screen, path) || pictureFailureReported_) return;
  pictureFailureReported_ = true;
  std::fprintf(stderr, "zonedial: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
}

WaitResult HeadlessFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                                  int watchFd) {
  const std::size_t before = keys.size();
  takeAvailable(keys);
  // Once a signal came or the output failed the program is ending; no wait may block it.
  if (signals_->take() != 0 || output_.error() != 0) return result();
  if (watchFd >= 0) return waitWatching(keys, before, deadline, watchFd);
  if (deadline) return result();  // time does not pass
  while (keys.size() == before && !inputEnded_) {
    std::array<pollfd, 3> fds{pollfd{inputFd_, POLLIN, 0}, pollfd{signals_->fd(), POLLIN, 0},
                              output_.readerWatch()};
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR: the pipe tells why
    output_.noticed(fds[2]);
    if (fds[1].revents != 0 || output_.error() != 0) break;
    if (fds[0].revents != 0) takeAvailable(keys);
  }
  return result();
}

WaitResult HeadlessFrontend::waitWatching(KeyQueue& keys, std::size_t before,
                                          std::optional<Clock::time_point> deadline, int watchFd) {
  for (;;) {
    if (keys.size() > before) return result();
    int timeoutMs = -1;
    if (deadline) {
      const auto left = *deadline - Clock::now();
      if (left <= Clock::duration::zero()) return result();
      timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    // An ended input is left out: it would be readable for ever.
    std::array<pollfd, 4> fds{pollfd{watchFd, POLLIN, 0}, pollfd{signals_->fd(), POLLIN, 0},
                              pollfd{inputEnded_ ? -1 : inputFd_, POLLIN, 0},
                              output_.readerWatch()};
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0) continue;
    output_.noticed(fds[3]);
    if (fds[1].revents != 0 || output_.error() != 0) return result();
    if (fds[2].revents != 0) takeAvailable(keys);
    if (fds[0].revents != 0) return result(/*watchReady=*/true);
  }
}

WaitResult HeadlessFrontend::result(bool watchReady) {
  WaitResult result;
  result.inputEnded = inputEnded_;
  result.watchReady = watchReady;
  result.terminatingSignal = signals_->take();
  result.outputError = output_.error();
  return result;
}

void HeadlessFrontend::takeAvailable(KeyQueue& keys) {
  for (int reads = 0; reads < kReadsPerLook && !inputEnded_ && inputReadable(0); ++reads) {
    readSome(keys);
  }
  while (!inputEnded_ && decoder_.pending()) {
    if (inputReadable(kSequenceWaitMs)) {
      readSome(keys);
    } else {
      decoder_.flush(keys);
    }
  }
}

void HeadlessFrontend::readSome(KeyQueue& keys) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(inputFd_, buffer.data(), buffer.size());
    if (n > 0) {
      decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), keys);
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // The end of input, or input that cannot be read any more: no key will come.
    decoder_.flush(keys);
    inputEnded_ = true;
    return;
  }
}

bool HeadlessFrontend::inputReadable(int timeoutMs) const {
  pollfd fd{inputFd_, POLLIN, 0};
  return ::poll(&fd, 1, timeoutMs) > 0 && fd.revents != 0;
}

}  // namespace zonedial::platform
