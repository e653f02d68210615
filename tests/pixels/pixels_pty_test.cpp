// zonedial's terminal interface on a pseudo-terminal, with a scripted
// terminal at the far end: which renderer each answer brings, the pictures
// it writes decoded pixel for pixel against the headless PNG of the same
// screen, and no image left behind however the program ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/pixels/testing/picture_decoders.h"
#include "platform/video_memory.h"
#include "tests/e2e_options/headless_run.h"

namespace zonedial {
namespace {

using Clock = std::chrono::steady_clock;
using platform::testing::DecodedImage;

constexpr std::string_view kPrompt = "What are the first";
constexpr std::string_view kDa1Query = "\x1b[c";

struct Terminal {
  Terminal(std::string answer, int pixelWidth = 800, int pixelHeight = 500, int answerDelayMs = 0)
      : answer(std::move(answer)),
        pixelWidth(pixelWidth),
        pixelHeight(pixelHeight),
        answerDelayMs(answerDelayMs) {}
  std::string answer;  // written once the DA1 query came
  int pixelWidth;      // what the kernel reports, 0 for nothing
  int pixelHeight;
  int answerDelayMs;  // the answer comes this long after the queries
};

// The program on a pseudo-terminal of 80x25; the test plays the terminal.
class PtyRun {
 public:
  PtyRun(const e2e::WorkDir& dir, const Terminal& terminal,
         const std::vector<std::string>& environment, std::vector<std::string> arguments = {}) {
    winsize size{25, 80, static_cast<unsigned short>(terminal.pixelWidth),
                 static_cast<unsigned short>(terminal.pixelHeight)};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      // The first of two entries of a name wins: the test's own come first.
      std::vector<std::string> entries = environment;
      for (const char* fallback : {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "TERM=xterm-256color",
                                   "ZONEDIAL_AUDIO=off", "ZONEDIAL_COUNT_US=100"}) {
        entries.emplace_back(fallback);
      }
      entries.push_back("HOME=" + dir.path().string());
      std::vector<char*> envp;
      envp.reserve(entries.size() + 1);
      for (auto& entry : entries) envp.push_back(entry.data());
      envp.push_back(nullptr);
      std::vector<char*> argv{const_cast<char*>(ZONEDIAL_PROGRAM)};
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execve(ZONEDIAL_PROGRAM, argv.data(), envp.data());
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void type(std::string_view keys) const {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      throw std::runtime_error("typing failed");
    }
  }

  // Reads until `done` holds for the output so far, or the program ends;
  // false at the time limit.
  bool readUntil(const std::function<bool(const std::string&)>& done, int seconds = 20) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done(output)) {
      if (ended_ || Clock::now() > end) return ended_ && done(output);
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        ended_ = true;
        continue;
      }
      output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  int waitForExit() {
    readUntil([](const std::string&) { return false; }, 20);
    int status = 0;
    if (!ended_) {
      ADD_FAILURE() << "the program did not end";
      kill(pid_, SIGKILL);
    }
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  // The terminal window takes a new size; the kernel tells the program.
  void resize(unsigned short rows, unsigned short columns, unsigned short width,
              unsigned short height) const {
    const winsize size{rows, columns, width, height};
    ioctl(master_, TIOCSWINSZ, &size);
  }

  pid_t pid() const { return pid_; }
  std::string output;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

bool contains(const std::string& text, std::string_view part, size_t from = 0) {
  return text.find(part, from) != std::string::npos;
}

size_t countOf(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Answers the start-up queries (typing the prefix meanwhile, so keys typed
// during detection are seen to survive), then runs to the LOCAL screen and
// back to the prompt, and ends with 0.
void runToTheEnd(PtyRun& run, const Terminal& terminal) {
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kDa1Query); }, 5));
  run.type("241\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(terminal.answerDelayMs));
  if (!terminal.answer.empty()) run.type(terminal.answer);
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return countOf(out, kPrompt) >= 2; }))
      << "never back at the prompt";
  run.type("0\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// The headless PNG of the LOCAL screen, as 640x200 palette colours.
std::vector<uint32_t> headlessLocalScreen() {
  e2e::WorkDir dir;
  dir.writeSettings("E");
  const auto pictures = dir.path() / "pictures";
  std::filesystem::create_directory(pictures);
  e2e::RunOptions options;
  options.environment["ZONEDIAL_SNAPSHOT_DIR"] = pictures.string();
  const e2e::RunResult result = e2e::runBuiltProgram(dir, "241\n0\n", options);
  for (const e2e::Snapshot& snapshot : result.snapshots) {
    if (snapshot.event != "pause=10000") continue;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = (pictures / (std::to_string(snapshot.number) + ".png")).string();
    if (!png_image_begin_read_from_file(&image, path.c_str())) break;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) break;
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < rgb.size(); i += 3) {
      pixels.push_back(static_cast<uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
    return pixels;
  }
  ADD_FAILURE() << "no headless picture of the LOCAL screen";
  return {};
}

// The palette entry a decoded colour stands for (sixel colours are whole percents).
int paletteIndexOf(int64_t rgb) {
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < 16; ++i) {
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int d = static_cast<int>((rgb >> shift) & 0xFF) -
                    static_cast<int>((platform::kPalette[i] >> shift) & 0xFF);
      distance += d * d;
    }
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return bestDistance <= 12 ? best : -1;
}

// Counts the pixels of `image` (at device scale 1x2, its top-left picture
// pixel at offsetX, offsetY) that differ from the headless picture.
int differences(const DecodedImage& image, int offsetX, int offsetY,
                const std::vector<uint32_t>& reference) {
  int wrong = 0;
  for (int y = 0; y < 2 * platform::kPixelHeight; ++y) {
    for (int x = 0; x < platform::kPixelWidth; ++x) {
      const uint32_t expected = reference[static_cast<size_t>(y / 2) * platform::kPixelWidth + x];
      wrong += paletteIndexOf(image.at(offsetX + x, offsetY + y)) != paletteIndexOf(expected);
    }
  }
  return wrong;
}

std::string lastSixel(const std::string& output, size_t* at = nullptr) {
  const size_t start = output.rfind("\x1bP");
  if (at != nullptr) *at = start;
  if (start == std::string::npos) return {};
  return output.substr(start, output.find("\x1b\\", start) + 2 - start);
}

TEST(PixelsOnAPty, RendererChosenFromTheAnswers) {
  struct Case {
    std::string name;
    Terminal terminal;
    std::string expected;  // kitty, sixel or cells
  };
  const Case cases[] = {
      {"kitty OK", {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"}, "kitty"},
      {"DA1 with 4", {"\x1b[?63;1;2;4;6;9;15;22c"}, "sixel"},
      {"DA1 without 4", {"\x1b[?62;1;2;6;9;15;22c"}, "cells"},
      {"no answer", {""}, "cells"},
      // Past the deadline: the cells, and the late answer is no keys either.
      {"late answer", {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?63;4c", 800, 500, 400}, "cells"},
      {"cell size asked", {"\x1b[6;20;10t\x1b[?63;4c", 0, 0}, "sixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::WorkDir dir;
    dir.writeSettings("E");
    PtyRun run(dir, c.terminal, {});
    runToTheEnd(run, c.terminal);
    const std::string& out = run.output;
    const bool kitty = contains(out, "\x1b_Ga=T");
    const bool sixel = contains(out, "\x1bP0;1;0q");
    EXPECT_EQ(kitty, c.expected == "kitty");
    EXPECT_EQ(sixel, c.expected == "sixel");
    // The cells draw the picture with braille and blocks; pixels draw no glyph of it.
    EXPECT_EQ(contains(out, "\u2809") || contains(out, "\u2824"), c.expected == "cells");
    EXPECT_EQ(contains(out, "\x1b[16t"), c.terminal.pixelWidth == 0);
    // No reply reached the program as keys: the prefix typed during the queries was read as typed.
    EXPECT_FALSE(contains(out, "Redo from start"));
    EXPECT_FALSE(contains(out, "three digits"));
  }
}

TEST(PixelsOnAPty, KittyPictureIsTheScreenAndIsDeletedAtTheEnd) {
  const std::vector<uint32_t> reference = headlessLocalScreen();
  ASSERT_FALSE(reference.empty());
  e2e::WorkDir dir;
  dir.writeSettings("E");
  const Terminal terminal{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"};
  PtyRun run(dir, terminal, {});
  runToTheEnd(run, terminal);
  const auto commands = platform::testing::kittyCommands(run.output);
  ASSERT_FALSE(commands.empty());
  // The LOCAL screen is the last picture sent; the title's came before.
  size_t last = commands.size();
  std::string id;
  int transmissions = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].keys.count("a") && commands[i].keys.at("a") == "T") {
      last = i;
      id = commands[i].keys.at("i");
      ++transmissions;
    }
  }
  ASSERT_LT(last, commands.size());
  std::map<std::string, std::string> keys;
  const DecodedImage image = platform::testing::decodeKitty(commands, last, &keys);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Cells of 10x20: the picture is centred in the 800x500 of the screen.
  EXPECT_EQ(keys["X"], "0");
  EXPECT_EQ(keys["Y"], "10");
  EXPECT_TRUE(contains(run.output, "\x1b[3;9H\x1b_Ga=T")) << "placed on row 3, column 9";
  int exact = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) exact += image.at(x, y) == reference[(y / 2) * 640 + x];
  }
  EXPECT_EQ(exact, 640 * 400) << "the colours are the palette's, exactly";
  // Two screens, each drawn at once: a handful of pictures, not one per drawing step.
  EXPECT_LE(transmissions, 6);
  const platform::testing::KittyCommand& final = commands.back();
  EXPECT_EQ(final.keys.at("a"), "d");
  EXPECT_EQ(final.keys.at("i"), id);
}

TEST(PixelsOnAPty, SixelPictureIsTheScreenAndTheCellsComeBack) {
  const std::vector<uint32_t> reference = headlessLocalScreen();
  ASSERT_FALSE(reference.empty());
  e2e::WorkDir dir;
  dir.writeSettings("E");
  const Terminal terminal{"\x1b[?63;1;2;4;6;9;15;22c"};
  PtyRun run(dir, terminal, {});
  runToTheEnd(run, terminal);
  size_t at = 0;
  const std::string sixel = lastSixel(run.output, &at);
  ASSERT_FALSE(sixel.empty());
  const DecodedImage image = platform::testing::decodeSixel(sixel);
  // Placed on the cell holding the picture's first pixel (row 3, column 9);
  // the 10 pixels above it inside that cell are part of the image.
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 410);
  EXPECT_EQ(run.output.rfind("\x1b[3;9H", at), at - 6 - 8) << "placed on row 3, column 9";
  EXPECT_EQ(differences(image, 0, 10, reference), 0);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(paletteIndexOf(image.at(5, y)), 0);
  // Leaving mode 8 clears the screen, and the image with it, before the cells.
  EXPECT_TRUE(contains(run.output, "\x1b[2J", at + sixel.size()));
}

TEST(PixelsOnAPty, ResizeMovesThePictureAndTooSmallRemovesIt) {
  e2e::WorkDir dir;
  dir.writeSettings("E");
  const Terminal terminal{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"};
  PtyRun run(dir, terminal, {"ZONEDIAL_COUNT_US=1000"});  // the title shows for 2 s
  // Asked when the graphics title is due, 9 s in at this pause length.
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kDa1Query); }, 15));
  run.type(terminal.answer);
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, "\x1b_Ga=T"); }));
  const size_t before = run.output.size();
  // 100x30 cells of 10x20: the screen moves to row 3, column 11; the
  // picture's first pixel to row 5, column 19, 10 pixels down in that cell.
  run.resize(30, 100, 1000, 600);
  ASSERT_TRUE(run.readUntil([before](const std::string& out) {
    return contains(out, "\x1b[5;19H\x1b_Ga=T", before);
  })) << "not shown again in the new place";
  const size_t grown = run.output.size();
  run.resize(20, 70, 700, 400);
  ASSERT_TRUE(run.readUntil(
      [grown](const std::string& out) { return contains(out, "this one is 70x20", grown); }));
  // The rest of the moved picture's chunks may follow; then the deletion.
  std::string action;
  for (const auto& command : platform::testing::kittyCommands(run.output.substr(grown))) {
    if (command.keys.count("a")) {
      action = command.keys.at("a");
      break;
    }
  }
  EXPECT_EQ(action, "d") << "the picture stayed over the message";
  const size_t small = run.output.size();
  run.resize(25, 80, 800, 500);
  EXPECT_TRUE(run.readUntil([small](const std::string& out) {
    return contains(out, "\x1b[3;9H\x1b_Ga=T", small);
  })) << "not shown again once the screen fits";
  run.type("\x1c");
  run.waitForExit();
}

TEST(PixelsOnAPty, NoImageLeftWhenEndedByBreakOrSignal) {
  struct Case {
    std::string name;
    std::function<void(PtyRun&)> end;
  };
  const Case cases[] = {
      {"Ctrl-Break", [](PtyRun& run) { run.type("\x1c"); }},
      {"SIGTERM", [](PtyRun& run) { kill(run.pid(), SIGTERM); }},
      {"SIGHUP", [](PtyRun& run) { kill(run.pid(), SIGHUP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::WorkDir dir;
    dir.writeSettings("E");
    const Terminal terminal{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"};
    PtyRun run(dir, terminal, {"ZONEDIAL_COUNT_US=300"});
    ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kDa1Query); }, 5));
    run.type(terminal.answer);
    // The graphics title, shown for 0.6 s at this pause length: the end comes while it shows.
    ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, "\x1b_Ga=T"); }));
    c.end(run);
    run.waitForExit();
    const auto commands = platform::testing::kittyCommands(run.output);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().keys.at("a"), "d");
  }
}

// Runs to the LOCAL screen and back, answering the queries whenever they come.
void runAnsweringWhenAsked(PtyRun& run, const Terminal& terminal) {
  ASSERT_TRUE(run.readUntil(
      [](const std::string& out) { return contains(out, kDa1Query) || contains(out, kPrompt); }));
  if (contains(run.output, kDa1Query)) run.type(terminal.answer);
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kPrompt); }));
  run.type("241\r");
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return countOf(out, kPrompt) >= 2; }))
      << "never back at the prompt";
  run.type("0\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// The queries go out only when a picture is due, and never the kitty one
// inside a multiplexer, which would keep it as the pane's title.
TEST(PixelsOnAPty, AskedOnlyForPicturesAndNoKittyQueryInAMultiplexer) {
  struct Case {
    std::string name;
    std::string display;  // C: colour text, E: graphics
    std::vector<std::string> environment;
    bool asked;
    bool kittyQuery;
  };
  const Case cases[] = {
      {"colour text", "C", {}, false, false},
      {"graphics", "E", {}, true, true},
      {"graphics in tmux", "E", {"TMUX=/tmp/tmux-0/default,1,0"}, true, false},
      {"graphics in screen", "E", {"STY=12.pts-0.host"}, true, false},
      {"graphics, TERM of tmux", "E", {"TERM=tmux-256color"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::WorkDir dir;
    dir.writeSettings(c.display);
    const Terminal terminal{"\x1b[?63;1;2;4;6;9;15;22c"};
    PtyRun run(dir, terminal, c.environment);
    runAnsweringWhenAsked(run, terminal);
    EXPECT_EQ(contains(run.output, kDa1Query), c.asked);
    EXPECT_EQ(contains(run.output, "\x1b_G"), c.kittyQuery);
    // DA1 alone still finds sixel inside a multiplexer that passes it on.
    EXPECT_EQ(contains(run.output, "\x1bP0;1;0q"), c.asked);
  }
}

// Curses believes the cells under a sixel image blank: without a full
// clear the message would be drawn over what is left of the picture. Each
// picture goes out in one synchronized update.
TEST(PixelsOnAPty, SixelClearedForTheTooSmallMessageAndSentAtOnce) {
  e2e::WorkDir dir;
  dir.writeSettings("E");
  const Terminal terminal{"\x1b[?63;1;2;4;6;9;15;22c"};
  PtyRun run(dir, terminal, {"ZONEDIAL_COUNT_US=1000"});  // the title shows for 2 s
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kDa1Query); }, 15));
  run.type(terminal.answer);
  ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, "\x1bP0;1;0q"); }));
  ASSERT_TRUE(run.readUntil(
      [](const std::string& out) { return contains(out, "\x1b\\", out.rfind("\x1bP0;1;0q")); }));
  size_t at = 0;
  const std::string sixel = lastSixel(run.output, &at);
  // The update begun, the cursor saved and placed on row 3, column 9, sixel scrolling off.
  EXPECT_EQ(run.output.rfind("\x1b[?2026h\x1b"
                             "7\x1b[3;9H\x1b[?8452h",
                             at),
            at - 8 - 2 - 6 - 8);
  EXPECT_TRUE(contains(run.output, "\x1b[?2026l", at + sixel.size()));
  const size_t shown = run.output.size();
  run.resize(20, 70, 700, 400);
  ASSERT_TRUE(run.readUntil(
      [shown](const std::string& out) { return contains(out, "this one is 70x20", shown); }));
  const size_t message = run.output.find("this one is 70x20", shown);
  const size_t clear = run.output.find("\x1b[2J", shown);
  EXPECT_LT(clear, message) << "the sixel pixels stay behind the message";
  run.type("\x1c");
  run.waitForExit();
}

TEST(PixelsOnAPty, TerminalReportSaysWhatDetectionFound) {
  struct Case {
    std::string name;
    std::vector<std::string> environment;
    std::string answer;
    std::string expected;
  };
  const Case cases[] = {
      {"sixel terminal",
       {},
       "\x1b[?63;1;2;4;6;9;15;22c",
       "renderer=sixel cell=10x20 colours=256 multiplexer=none"},
      {"kitty terminal",
       {"COLORTERM=truecolor"},
       "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
       "renderer=kitty cell=10x20 colours=direct multiplexer=none"},
      {"tmux",
       {"TMUX=/tmp/tmux-0/default,1,0", "TERM=tmux-256color"},
       "\x1b[?1;2c",
       "renderer=cells cell=10x20 colours=256 multiplexer=tmux"},
      {"monochrome",
       {"NO_COLOR=1"},
       "\x1b[?1;2c",
       "renderer=cells cell=10x20 colours=monochrome multiplexer=none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::WorkDir dir;
    const Terminal terminal{c.answer};
    PtyRun run(dir, terminal, c.environment, {"--terminal-report"});
    ASSERT_TRUE(run.readUntil([](const std::string& out) { return contains(out, kDa1Query); }, 5));
    run.type(c.answer);
    EXPECT_EQ(run.waitForExit(), 0);
    EXPECT_TRUE(contains(run.output, c.expected + " query=")) << run.output;
    EXPECT_EQ(contains(run.output, "\x1b_G"), c.name != "tmux");
  }
}

}  // namespace
}  // namespace zonedial
