/*
 * Runs the headless front-end over real pipes: a test writes bytes to the input pipe and calls
 * wait() for keys, or calls present() and compares the exact text that reached the output pipe.
 * The fixture holds both pipes, a silent tone device and the front-end; tests that need other
 * descriptor settings or a shorter lifetime build their own. Several tests measure real time, so
 * their bounds leave slack for thread start and scheduling. The front-end catches process-wide
 * signals, so no test may have two of them alive.
 */
#include "frontends/headless/headless_frontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/sound/silent_tone_device.h"
#include "platform/testing/scratch_directory.h"

namespace zonedial::platform {
namespace {

using namespace std::chrono_literals;

struct Pipe {
  Pipe() {
    // GoogleTest's ASSERT macros return from the function on failure, which a constructor does not
    // allow, hence abort().
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
  }
  ~Pipe() {
    closeWrite();
    ::close(fds[0]);
  }
  void write(const std::string& bytes) const {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeWrite() {
    if (fds[1] >= 0) ::close(fds[1]);
    // Marks the end as closed, so that the destructor does not close the number again after
    // another descriptor may have taken it.
    fds[1] = -1;
  }
  // Everything written so far (the writer never blocks on a small snapshot).
  std::string drain() const {
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string all;
    char buffer[4096];
    // The loop stops at -1 when the pipe is empty or at 0 when its writer has closed. Without
    // O_NONBLOCK it would hang, as the front-end's end stays open. The flag stays set on this pipe
    // afterwards.
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) all.append(buffer, n);
    return all;
  }
  int fds[2] = {-1, -1};
};

class Headless : public ::testing::Test {
 protected:
  explicit Headless(HeadlessOptions options = {})
      : frontend(input.fds[0], output.fds[1], tones, std::move(options)) {}

  static std::unique_ptr<VideoMemory> screenWith(int mode) {
    auto screen = std::make_unique<VideoMemory>();
    screen->mode = mode;
    return screen;
  }

  // The front-end is built from the pipes and the tone device and must not outlive them, so it is
  // declared after them and destroyed before them.
  Pipe input;
  Pipe output;
  SilentToneDevice tones;
  HeadlessFrontend frontend;
  KeyQueue keys;
};

// Writes raw code page 437 bytes from a 1-based column, without wrapping at the row's end. With
// asText false the cells hold characters that mode 8 must not show.
void put(VideoMemory& screen, int row, int column, std::string_view text, bool asText = true) {
  for (char c : text) {
    Cell& cell = screen.cell(row, column++);
    cell.character = static_cast<uint8_t>(c);
    cell.text = asText;
  }
}

// A blank row is a bare line end, since its blanks are all trailing ones.
std::string blankRows(int n) {
  return std::string(n, '\n');
}

TEST_F(Headless, SnapshotIsTheHeaderAndTwentyFiveRowsWithoutTrailingBlanks) {
  auto screen = screenWith(0);
  put(*screen, 1, 1, "Hello   ");
  put(*screen, 2, 3, "\xDB\xDC\xDD\xDF \x82");  // blocks and e acute
  put(*screen, 25, 80, "!");
  screen->cursorRow = 3;
  // Column 81 is one past the last; the header reports it as it stands.
  screen->cursorColumn = 81;
  frontend.present(*screen, {ScreenEvent::pause, 1500});
  EXPECT_EQ(output.drain(), "=== 1 pause=1500 mode=0 cursor=3,81\nHello\n  █▄▌▀ é\n" +
                                blankRows(22) + std::string(79, ' ') + "!\n");
}

TEST(HeadlessOutput, ASnapshotLargerThanANonBlockingPipeArrivesWhole) {
  Pipe input;
  Pipe output;
  SilentToneDevice tones;
  // The kernel may round the size up but not below what was asked. On a pipe of 4096 bytes the
  // snapshot cannot go out in one write, which is the case under test.
  ASSERT_GE(::fcntl(output.fds[1], F_SETPIPE_SZ, 4096), 4096);
  ::fcntl(output.fds[1], F_SETFL, O_NONBLOCK);
  HeadlessFrontend frontend(input.fds[0], output.fds[1], tones, {true, {}});
  auto screen = std::make_unique<VideoMemory>();
  for (Cell& cell : screen->cells) cell.character = 0x82;  // two bytes each in UTF-8
  const std::string expected = formatSnapshot(*screen, 1, {ScreenEvent::key}, true);
  // The 25 text rows take 2 * 80 + 1 = 161 bytes each, and so do the 25 attribute rows: 8050 bytes
  // before the header.
  ASSERT_GT(expected.size(), 8000u);
  std::string got;
  // The reader never blocks in read(), so a short snapshot fails the test instead of hanging it.
  ::fcntl(output.fds[0], F_SETFL, O_NONBLOCK);
  // The reading needs its own thread, because present() does not return until the whole snapshot
  // is written, and a full pipe must be emptied meanwhile.
  std::thread reader([&] {
    char buffer[1024];
    pollfd fd{output.fds[0], POLLIN, 0};
    while (got.size() < expected.size() && ::poll(&fd, 1, 500) > 0) {
      // Slows the reader down so that the writer meets a full pipe.
      std::this_thread::sleep_for(1ms);
      const ssize_t n = ::read(output.fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EAGAIN) continue;
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  frontend.present(*screen, {ScreenEvent::key});
  // Only after the join may this thread read got, which the reader appends to.
  reader.join();
  EXPECT_EQ(got, expected);
}

// A refresh uses up no number: the input cue after it is snapshot 2, and six cues make five
// snapshots.
TEST_F(Headless, EveryCueButRefreshIsOneNumberedSnapshot) {
  auto screen = screenWith(0);
  const std::pair<ScreenCue, std::string> cues[] = {
      {{ScreenEvent::pause, 7500}, "=== 1 pause=7500 mode=0 cursor=1,1\n"},
      {{ScreenEvent::refresh}, ""},
      {{ScreenEvent::input}, "=== 2 input mode=0 cursor=1,1\n"},
      {{ScreenEvent::key}, "=== 3 key mode=0 cursor=1,1\n"},
      {{ScreenEvent::child}, "=== 4 child mode=0 cursor=1,1\n"},
      {{ScreenEvent::end}, "=== 5 end mode=0 cursor=1,1\n"},
  };
  for (const auto& [cue, header] : cues) {
    frontend.present(*screen, cue);
    EXPECT_EQ(output.drain(), header.empty() ? "" : header + blankRows(25));
  }
  EXPECT_EQ(frontend.snapshots(), 5);
}

TEST_F(Headless, ModeEightShowsOnlyTheCellsThatHoldText) {
  auto screen = screenWith(8);
  put(*screen, 1, 1, "under the picture", /*asText=*/false);
  put(*screen, 2, 2, " 241  is in Santa Ana");
  put(*screen, 3, 1, "xyz", false);
  // Columns 1 to 3 hold no text and show as blanks, so the row is four spaces and "v".
  put(*screen, 3, 5, "v");
  frontend.present(*screen, {ScreenEvent::pause, 10000});
  EXPECT_EQ(
      output.drain(),
      "=== 1 pause=10000 mode=8 cursor=1,1\n\n  241  is in Santa Ana\n    v\n" + blankRows(22));
}

TEST(HeadlessSnapshot, AttributeRowsGiveEveryCellsColoursAsSet) {
  VideoMemory screen;
  screen.cell(1, 1).foreground = 31;
  screen.cell(1, 1).background = 15;
  screen.cell(1, 2).foreground = 10;
  screen.cell(1, 2).background = 8;
  screen.cell(25, 80).foreground = 16;
  screen.cell(25, 80).background = 1;
  const std::string text = formatSnapshot(screen, 1, {ScreenEvent::end}, true);
  const std::string plain = formatSnapshot(screen, 1, {ScreenEvent::end}, false);
  ASSERT_EQ(text.substr(0, plain.size()), plain);
  std::string expected;
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    // A cell left alone is foreground 7 on background 0. The changed ones give 31 and 15 as "vf",
    // 10 and 8 as "a8", and 16 and 1 as "g1", the last at offset 79 * 2 = 158.
    for (int column = 1; column <= kColumns; ++column) line += "70";
    if (row == 1) line.replace(0, 4, "vfa8");
    if (row == 25) line.replace(158, 2, "g1");
    expected += line + "\n";
  }
  EXPECT_EQ(text.substr(plain.size()), expected);
}

// The pictures go to a directory that does not exist yet, inside a scratch
// one that is removed after the test.
class HeadlessPictures : public Headless {
 protected:
  // The base class is built before the members, yet its options need the scratch path. So the
  // directory is made first, as an argument to the private constructor, and moved into its member
  // once the base is done.
  HeadlessPictures()
      : HeadlessPictures(std::make_unique<testing::ScratchDirectory>("zd_headless")) {}
  std::filesystem::path dir() const { return scratch_->path() / "shots"; }

 private:
  explicit HeadlessPictures(std::unique_ptr<testing::ScratchDirectory> scratch)
      : Headless({false, scratch->path() / "shots"}), scratch_(std::move(scratch)) {}
  std::unique_ptr<testing::ScratchDirectory> scratch_;
};

// Numbers run over both modes: the text screens take 1 and 3, the pictures 2 and 4, and the
// refresh none.
TEST_F(HeadlessPictures, WritesAPngForEverySnapshotInModeEightOnly) {
  auto text = screenWith(0);
  auto graphics = screenWith(8);
  graphics->pixel(10, 10) = 4;
  frontend.present(*text, {ScreenEvent::pause, 1500});
  frontend.present(*graphics, {ScreenEvent::pause, 2001});
  frontend.present(*graphics, {ScreenEvent::refresh});
  frontend.present(*text, {ScreenEvent::input});
  frontend.present(*graphics, {ScreenEvent::end});
  EXPECT_FALSE(std::filesystem::exists(dir() / "1.png"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "3.png"));
  for (const char* name : {"2.png", "4.png"}) {
    std::ifstream png(dir() / name, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // If the file cannot be read, the string keeps its eight zero bytes and the comparison fails.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << name;
  }
}

TEST_F(Headless, TakesAllTypedKeysAtOnce) {
  // The carriage return and line feed together count as one Enter; the two escape sequences are Up
  // and F1.
  input.write("ab\r\n\x1b[A\x1bOP");
  const auto result = frontend.wait(keys, std::nullopt);
  EXPECT_FALSE(result.inputEnded);
  const KeyQueue expected = {Key::character('a'), Key::character('b'),
                             Key::character(ascii::kEnter), Key::extended(scan::kUp),
                             Key::extended(scan::kF1)};
  EXPECT_EQ(keys, expected);
}

TEST_F(Headless, AWaitWithADeadlineTakesNoTime) {
  const auto start = Clock::now();
  auto result = frontend.wait(keys, Clock::now() + 10s);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(result.inputEnded);
  input.write("q");
  result = frontend.wait(keys, Clock::now() + 10s);
  EXPECT_EQ(keys, KeyQueue{Key::character('q')});
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(Headless, WaitingForAKeyBlocksUntilOneComes) {
  std::thread typist([this] {
    std::this_thread::sleep_for(100ms);
    input.write("z");
  });
  const auto start = Clock::now();
  frontend.wait(keys, std::nullopt);
  typist.join();
  EXPECT_EQ(keys, KeyQueue{Key::character('z')});
  // The typist may start sleeping before start is taken, so a little less than 100 ms is allowed.
  EXPECT_GE(Clock::now() - start, 90ms);
}

TEST_F(Headless, TheEndOfInputIsReportedAfterTheLastKeys) {
  input.write("x\x1b");
  input.closeWrite();
  auto result = frontend.wait(keys, std::nullopt);
  // The closed pipe settles the pending Esc byte: the read that finds the end flushes the decoder,
  // so no key is lost.
  EXPECT_EQ(keys, (KeyQueue{Key::character('x'), Key::character(ascii::kEscape)}));
  keys.clear();
  result = frontend.wait(keys, std::nullopt);
  EXPECT_TRUE(result.inputEnded);
  EXPECT_TRUE(keys.empty());
  result = frontend.wait(keys, Clock::now() + 1s);
  EXPECT_TRUE(result.inputEnded);
}

TEST_F(Headless, AKeySequenceSplitBetweenWritesIsOneKey) {
  std::thread typist([this] {
    input.write("\x1b[");
    // Well inside the 50 ms that a cut-off sequence is given; a longer gap would turn the first
    // bytes into keys of their own.
    std::this_thread::sleep_for(10ms);
    input.write("B");
  });
  frontend.wait(keys, std::nullopt);
  typist.join();
  EXPECT_EQ(keys, KeyQueue{Key::extended(scan::kDown)});
}

TEST_F(Headless, ALoneEscapeIsEscOnceNothingFollows) {
  input.write("\x1b");
  frontend.wait(keys, Clock::now() + 1s);
  EXPECT_EQ(keys, KeyQueue{Key::character(ascii::kEscape)});
}

TEST_F(Headless, AWatchedDescriptorIsWaitedForInRealTime) {
  Pipe watched;
  auto start = Clock::now();
  auto result = frontend.wait(keys, Clock::now() + 100ms, watched.fds[0]);
  EXPECT_GE(Clock::now() - start, 100ms);
  EXPECT_FALSE(result.watchReady);

  watched.write("$ ");
  result = frontend.wait(keys, Clock::now() + 10s, watched.fds[0]);
  EXPECT_TRUE(result.watchReady);
  // Left unread, these bytes would keep the descriptor readable and end the next wait at once.
  watched.drain();

  // Keys already queued do not end the wait; a new one does.
  keys.push_back(Key::character('l'));
  std::thread typist([this] {
    std::this_thread::sleep_for(50ms);
    input.write("s");
  });
  start = Clock::now();
  result = frontend.wait(keys, std::nullopt, watched.fds[0]);
  typist.join();
  EXPECT_FALSE(result.watchReady);
  EXPECT_GE(Clock::now() - start, 40ms);
  EXPECT_EQ(keys, (KeyQueue{Key::character('l'), Key::character('s')}));
}

TEST(HeadlessSignals, ATerminatingSignalEndsTheWaitAndItsHandlerGoesWithTheFrontend) {
  Pipe input;
  Pipe output;
  SilentToneDevice tones;
  {
    HeadlessFrontend frontend(input.fds[0], output.fds[1], tones, {});
    KeyQueue keys;
    // raise() returns after the handler has run, so the signal is already noted when wait() begins
    // and no wait blocks.
    std::raise(SIGTERM);
    EXPECT_EQ(frontend.wait(keys, std::nullopt).terminatingSignal, SIGTERM);
    // The signal is reported again, not used up by the first wait; the watching wait below gives
    // it too.
    EXPECT_EQ(frontend.wait(keys, std::nullopt).terminatingSignal, SIGTERM);
    Pipe watched;
    EXPECT_EQ(frontend.wait(keys, std::nullopt, watched.fds[0]).terminatingSignal, SIGTERM);
  }
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  // Holds if SIGTERM had its default action before the front-end was built, since that is what its
  // destruction puts back.
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace zonedial::platform
