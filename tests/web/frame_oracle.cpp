// What the web page must show, from the native program: runs zonedial on the
// headless front-end with the keys of standard input, and at every snapshot
// writes the screen as the window's frame code draws it, in both blink
// phases, plus every tone played. The browser test compares the page's
// canvas and its scheduled oscillators with these.
//
// Usage: zd_frame_oracle [--setup] DIR   (in the working directory to run in;
// --setup runs the setup dialogue instead, saving nothing)
// Writes DIR/<n>.on and DIR/<n>.off (640x400 words 0x00RRGGBB, native byte
// order), DIR/<n>.txt (the event, then the 25 rows of text), DIR/tones.txt
// (one "frequency sound quiet" line per tone, beeps included).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <string>
#include <string_view>
#include <vector>

#include "app/prompt_loop.h"
#include "console/console.h"
#include "frontends/common/frame_render.h"
#include "frontends/headless/headless_frontend.h"
#include "launch/frontend_options.h"
#include "launch/run_to_end.h"
#include "launch/session_options.h"
#include "platform/codes/cp437.h"
#include "platform/files/file_system.h"
#include "platform/sound/virtual_tone_device.h"
#include "program/session_state.h"
#include "settings/settings_files.h"
#include "setup/setup_dialogue.h"

namespace {

using namespace zonedial::platform;

class RecordingTones final : public ToneDevice {
 public:
  explicit RecordingTones(const std::string& path) : log_(path) { log_ << std::setprecision(17); }
  void play(const Tone& tone) override {
    log_ << tone.frequencyHz << ' ' << tone.soundSeconds << ' ' << tone.quietSeconds << '\n';
    log_.flush();
  }
  int queuedEntries() const override { return 0; }
  std::chrono::nanoseconds untilNextEnds() const override { return {}; }
  void stop() override {}
  void beep() override { play(kBeepTone); }

 private:
  std::ofstream log_;
};

// The headless front-end, with every snapshot also drawn as the window draws it.
class OracleFrontend final : public Frontend {
 public:
  OracleFrontend(std::string dir, ToneDevice& tones)
      : dir_(std::move(dir)),
        headless_(STDIN_FILENO, STDOUT_FILENO, tones, zonedial::headlessOptions(std::getenv)) {}

  void present(const VideoMemory& screen, ScreenCue cue) override {
    if (cue.event != ScreenEvent::refresh) record(screen, cue.event);
    headless_.present(screen, cue);
  }
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline, int watchFd) override {
    return headless_.wait(keys, deadline, watchFd);
  }
  bool realTime() const override { return headless_.realTime(); }
  bool interactive() const override { return headless_.interactive(); }
  ToneDevice& toneDevice() override { return headless_.toneDevice(); }
  std::string takeUnreadInput() override { return headless_.takeUnreadInput(); }

 private:
  void record(const VideoMemory& screen, ScreenEvent event) {
    const std::string base = dir_ + "/" + std::to_string(++count_);
    for (const bool on : {true, false}) {
      renderScreen(screen, BlinkPhase{on}, frame_);
      std::ofstream out(base + (on ? ".on" : ".off"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(frame_.data()),
                static_cast<std::streamsize>(frame_.size() * sizeof(uint32_t)));
    }
    std::ofstream text(base + ".txt");
    text << screenEventName(event) << " mode=" << screen.mode << '\n';
    for (int row = 1; row <= kRows; ++row) {
      std::string bytes;
      for (int column = 1; column <= kColumns; ++column)
        bytes += screen.cell(row, column).character;
      text << cp437ToUtf8(bytes) << '\n';
    }
  }

  std::string dir_;
  HeadlessFrontend headless_;
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(kFramePixels);
  int count_ = 0;
};

// The setup dialogue as the page runs it: its answers are not saved here.
void runSetup(zonedial::Console& console) {
  zonedial::setup::runSetupDialogue(console, zonedial::readSettings("."));
}

void runProgram(zonedial::Console& console) {
  zonedial::SessionState session(console);
  zonedial::runPromptLoop(session);
}

}  // namespace

int main(int argc, char** argv) {
  const bool setup = argc == 3 && std::string_view(argv[1]) == "--setup";
  if (argc != 2 && !setup) {
    std::fputs("usage: zd_frame_oracle [--setup] DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  RecordingTones tones(dir + "/tones.txt");
  OracleFrontend frontend(dir, tones);
  PosixFileSystem files;
  const zonedial::ConsoleSettings settings =
      zonedial::consoleSettings([](const char*) { return nullptr; }, "");
  return zonedial::runToEnd(frontend, files, settings, setup ? runSetup : runProgram).exitStatus;
}
