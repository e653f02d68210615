// A test-only driver of the terminal front-end: a text page in every colour,
// a mode-8 picture like the graphics LOCAL screen, and a log of the keys it
// reads, so the front-end can be driven and inspected under tmux.
//
// Keys: g shows the picture, t the text page, c gives the terminal to a
// child program (it prints "child ran") and takes it back, x crashes
// (SIGSEGV), q ends, Ctrl-Break ends with "*Break*". Every key read is appended to the file
// named by TERMINAL_DEMO_LOG, one per line: "char N", "ext N" or "break".
// TERMINAL_DEMO_PIDFILE, when set, receives the process id once the first
// frame is drawn, with the microseconds from the start of main to it and
// the wall-clock time of it in nanoseconds.
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "frontends/terminal/terminal_frontend.h"
#include "launch/frontend_options.h"
#include "platform/sound/silent_tone_device.h"

namespace zonedial::platform {
namespace {

void write(VideoMemory& screen, int row, int column, const std::string& text, uint8_t fg,
           uint8_t bg) {
  for (char c : text) {
    if (column > kColumns) break;
    screen.cell(row, column++) = {static_cast<uint8_t>(c), fg, bg, screen.mode == 8};
  }
}

void textPage(VideoMemory& screen) {
  screen = {};
  write(screen, 1, 1, "Terminal demo: g picture, t text, q quit", 15, 1);
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const std::string label = std::string("F") + std::to_string(fg) + "B" + std::to_string(bg);
      write(screen, 3 + fg, 1 + bg * 6, label, fg, bg);
    }
  }
  write(screen, 20, 1, "Blinking", 20, 0);
  const std::string blocks = "\xDD\xDC\xDB\xDF\xB0\xB1\xB2\xC9\xCD\xBB";
  write(screen, 21, 1, blocks, 14, 0);
  write(screen, 23, 1, "Keys: ", 7, 0);
  screen.cursorRow = 23;
  screen.cursorColumn = 7;
  screen.cursorVisible = true;
}

void plot(VideoMemory& screen, int x, int y, uint8_t colour) {
  if (x >= 0 && x < kPixelWidth && y >= 0 && y < kPixelHeight) screen.pixel(x, y) = colour;
}

void line(VideoMemory& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(screen, x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x1 += sx;
    if (e2 <= dx) error += dx, y1 += sy;
  }
}

void box(VideoMemory& screen, int x1, int y1, int x2, int y2, uint8_t colour, bool filled) {
  for (int y = y1; y <= y2; ++y) {
    if (filled || y == y1 || y == y2) {
      line(screen, x1, y, x2, y, colour);
    } else {
      plot(screen, x1, y, colour);
      plot(screen, x2, y, colour);
    }
  }
}

void ellipse(VideoMemory& screen, int cx, int cy, int r, uint8_t colour) {
  const int ry = r * 107 / 256;
  for (int a = 0; a < 720; ++a) {
    const double t = a * 3.14159265358979 / 360;
    plot(screen, cx + static_cast<int>(std::lround(r * std::cos(t))),
         cy + static_cast<int>(std::lround(ry * std::sin(t))), colour);
  }
}

void picture(VideoMemory& screen) {
  screen = {};
  screen.mode = 8;
  box(screen, 0, 0, 620, 199, 3, true);
  box(screen, 0, 0, 620, 199, 1, false);
  box(screen, 0, 0, 620, 20, 1, false);
  line(screen, 185, 45, 185, 90, 4);
  line(screen, 185, 90, 230, 90, 4);
  ellipse(screen, 250, 80, 25, 4);
  line(screen, 290, 70, 290, 90, 4);
  line(screen, 290, 70, 323, 70, 4);
  line(screen, 290, 90, 323, 90, 4);
  line(screen, 330, 90, 330, 70, 4);
  line(screen, 330, 70, 360, 70, 4);
  line(screen, 330, 80, 360, 80, 4);
  line(screen, 360, 70, 360, 90, 4);
  line(screen, 370, 45, 370, 90, 4);
  line(screen, 370, 90, 415, 90, 4);
  line(screen, 180, 100, 420, 100, 5);
  line(screen, 180, 100, 1, 199, 5);
  line(screen, 420, 100, 640, 210, 5);
  line(screen, 420, 100, 280, 240, 10);
  line(screen, 180, 100, 320, 240, 10);
  write(screen, 2, 2, " 241  is in Santa Ana", 15, 0);
}

// The front-end gives the terminal back when it goes, and takes it again
// (drawing everything anew) when made again.
std::unique_ptr<TerminalFrontend> takeTerminal(ToneDevice& tones) {
  return std::make_unique<TerminalFrontend>(tones, terminalOptions(std::getenv));
}

void runChild(std::unique_ptr<TerminalFrontend>& frontend, ToneDevice& tones) {
  frontend.reset();
  [[maybe_unused]] const int status = std::system("printf 'child ran\\n'; sleep 0.5");
  frontend = takeTerminal(tones);
}

std::string describe(const Key& key) {
  switch (key.kind) {
    case Key::Kind::character:
      return "char " + std::to_string(key.code);
    case Key::Kind::extended:
      return "ext " + std::to_string(key.code);
    case Key::Kind::breakKey:
      return "break";
    case Key::Kind::paste:
      return "paste";
  }
  return "?";
}

void notePid(Clock::time_point start) {
  const char* name = std::getenv("TERMINAL_DEMO_PIDFILE");
  if (name == nullptr) return;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::ofstream(name) << getpid() << " " << us.count() << " " << wall.count() << std::endl;
}

int run() {
  const Clock::time_point start = Clock::now();
  SilentToneDevice tones;
  std::unique_ptr<TerminalFrontend> frontend = takeTerminal(tones);
  const char* logName = std::getenv("TERMINAL_DEMO_LOG");
  std::ofstream log;
  if (logName != nullptr) log.open(logName, std::ios::app);
  VideoMemory screen;
  textPage(screen);
  frontend->present(screen, {});
  notePid(start);
  KeyQueue keys;
  for (;;) {
    const WaitResult result = frontend->wait(keys, std::nullopt);
    if (result.terminatingSignal != 0) {
      frontend.reset();
      std::fprintf(stderr, "demo: ended by signal %d\n", result.terminatingSignal);
      return 0;
    }
    while (!keys.empty()) {
      const Key key = keys.front();
      keys.pop_front();
      if (log.is_open()) log << describe(key) << std::endl;
      if (key.kind == Key::Kind::breakKey) {
        frontend.reset();
        std::puts("*Break*");
        return 0;
      }
      if (key == Key::character('q')) return 0;
      if (key == Key::character('x')) std::raise(SIGSEGV);
      if (key == Key::character('c')) runChild(frontend, tones);
      if (key == Key::character('g')) picture(screen);
      if (key == Key::character('t')) textPage(screen);
      if (screen.mode == 0 && key.kind == Key::Kind::character && key.code >= 0x20 &&
          screen.cursorColumn <= kColumns) {
        screen.cell(screen.cursorRow, screen.cursorColumn++) = {key.code, 15, 0, false};
      }
      frontend->present(screen, {ScreenEvent::key});
    }
  }
}

}  // namespace
}  // namespace zonedial::platform

int main() {
  return zonedial::platform::run();
}
