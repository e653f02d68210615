#include "frontends/terminal/pixels/terminal_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace zonedial::platform {
namespace {

// A pseudo-terminal whose far end answers like a scripted terminal: it
// reads until the DA1 query has come, then writes `answer`.
class FakeTerminal {
 public:
  FakeTerminal(std::string early, std::string answer) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty");
    thread_ = std::thread([this, early = std::move(early), answer = std::move(answer)] {
      // A failed write leaves the probe without an answer, which the test sees.
      if (!early.empty() && write(master_, early.data(), early.size()) < 0) return;
      while (asked_.find("\x1b[c") == std::string::npos) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 2000) <= 0) return;
        char buffer[256];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        asked_.append(buffer, static_cast<size_t>(n));
      }
      if (!answer.empty() && write(master_, answer.data(), answer.size()) < 0) return;
    });
  }
  ~FakeTerminal() {
    if (thread_.joinable()) thread_.join();
    close(slave_);
    close(master_);
  }
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  int fd() const { return slave_; }
  // What was asked; valid once the probe has returned.
  const std::string& asked() {
    // Joining orders the thread's writes to asked_ before this read. A second call on the same
    // object would throw, since the thread is already joined.
    thread_.join();
    return asked_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string asked_;
  std::thread thread_;
};

TEST(TerminalProbe, ChosenFromTheTerminalsAnswers) {
  struct Case {
    std::string name;
    std::string early;  // typed before the terminal answers
    std::string answer;
    bool kitty, sixel, attributes;
    std::string typed;
  };
  const Case cases[] = {
      {"kitty", "", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", true, false, true, ""},
      {"sixel", "", "\x1b[?63;1;2;4;6;9;15;22c", false, true, true, ""},
      {"neither", "", "\x1b[?1;2c", false, false, true, ""},
      {"keys typed meanwhile", "ab\x1b[A", "\x1b[?62;4cz", false, true, true, "ab\x1b[Az"},
      {"no answer at all", "q", "", false, false, false, "q"},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal(c.early, c.answer);
    termios before{};
    tcgetattr(terminal.fd(), &before);
    // A terminal that answers is given a long deadline, so that the reply and
    // not the clock is seen to end the wait however busy the machine is.
    const auto deadline = c.attributes ? std::chrono::milliseconds(2000) : kProbeDeadline;
    const auto start = std::chrono::steady_clock::now();
    const ProbeResult result = probeTerminal(terminal.fd(), terminal.fd(), {}, deadline);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.replies.kittyGraphics, c.kitty) << c.name;
    EXPECT_EQ(result.replies.sixel, c.sixel) << c.name;
    EXPECT_EQ(result.replies.attributes, c.attributes) << c.name;
    EXPECT_EQ(result.typed, c.typed) << c.name;
    if (c.attributes) {
      EXPECT_LT(took, std::chrono::milliseconds(1000)) << c.name << ": the DA1 reply ends the wait";
    } else {
      EXPECT_GE(took, std::chrono::milliseconds(95)) << c.name;
      EXPECT_LT(took, std::chrono::milliseconds(400)) << c.name;
    }
    EXPECT_EQ(terminal.asked(), probeQueries({})) << c.name;
    termios after{};
    tcgetattr(terminal.fd(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.name << ": modes put back";
  }
}

// DA1 goes last because its reply ends the wait, so the other answers must come before it. In the
// graphics query, AAAA is base64 for three zero bytes, the one 24-bit pixel that s=1,v=1
// announces.
TEST(TerminalProbe, AsksOnlyWhatIsNeededDa1Last) {
  EXPECT_EQ(probeQueries({false, false}), "\x1b[c");
  EXPECT_EQ(probeQueries({false, true}), "\x1b[16t\x1b[14t\x1b[c");
  EXPECT_EQ(probeQueries({true, false}), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c");
}

// Kernel pixels win: 800/80 by 500/25 gives 10x20 although the replies say 9x18. Next comes the
// reported cell size, then the reported area divided by the grid. Zero rows and columns must give
// 0x0, not a division by zero.
TEST(TerminalProbe, CellSizeFromKernelElseReplies) {
  TerminalReplies replies;
  replies.cellWidth = 9;
  replies.cellHeight = 18;
  replies.areaWidth = 800;
  replies.areaHeight = 500;
  TerminalReplies areaOnly;
  areaOnly.areaWidth = 800;
  areaOnly.areaHeight = 500;
  struct Case {
    int rows, columns, pixelWidth, pixelHeight;
    TerminalReplies replies;
    int width, height;
  };
  const Case cases[] = {
      {25, 80, 800, 500, replies, 10, 20}, {25, 80, 0, 0, replies, 9, 18},
      {25, 80, 0, 0, areaOnly, 10, 20},    {25, 80, 0, 0, {}, 0, 0},
      {0, 0, 0, 0, areaOnly, 0, 0},
  };
  for (const Case& c : cases) {
    const CellSize size = cellSizeOf(c.rows, c.columns, c.pixelWidth, c.pixelHeight, c.replies);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

// A multiplexer takes the kitty query for a title, so it must be known
// from any one of its marks; an empty variable is no mark.
TEST(TerminalProbe, MultiplexerFromItsVariablesOrTerm) {
  struct Case {
    const char* tmux;
    const char* sty;
    const char* term;
    Multiplexer expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "xterm-256color", Multiplexer::none},
      {"", "", "xterm", Multiplexer::none},
      {"/tmp/tmux-0/default,1,0", nullptr, "xterm", Multiplexer::tmux},
      {nullptr, nullptr, "tmux-256color", Multiplexer::tmux},
      {nullptr, "12.pts-0.host", "xterm", Multiplexer::screen},
      {nullptr, nullptr, "screen.xterm-256color", Multiplexer::screen},
      // tmux run inside screen: the inner one takes the query.
      {"/tmp/tmux-0/default,1,0", "12.pts-0.host", "screen", Multiplexer::tmux},
      {nullptr, nullptr, nullptr, Multiplexer::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term ? c.term : "(no TERM)"));
    EXPECT_EQ(multiplexerOf(c.tmux, c.sty, c.term), c.expected);
  }
}

}  // namespace
}  // namespace zonedial::platform
