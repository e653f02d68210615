// A front-end for unit tests of anything that runs on the console: keys come
// from a script, time does not pass, nothing is drawn. It remembers the cues
// it was given, the screen at the first pause, and the tones played.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend.h"

namespace zonedial::fakes {

class SilentTones : public platform::ToneDevice {
 public:
  void play(const platform::Tone& tone) override { played.push_back(tone); }
  int queuedEntries() const override { return 0; }
  std::chrono::nanoseconds untilNextEnds() const override { return {}; }
  void stop() override { ++stops; }
  void beep() override { ++beeps; }

  std::vector<platform::Tone> played;
  int stops = 0;
  int beeps = 0;
};

class ScriptedFrontend : public platform::Frontend {
 public:
  // Each character typed is a key; '\n' is Enter. Once the script is used up,
  // input has ended.
  explicit ScriptedFrontend(std::string_view typed = {}) { type(typed); }

  void type(std::string_view typed) {
    for (char c : typed) {
      script.push_back(platform::Key::character(c == '\n' ? 13 : static_cast<uint8_t>(c)));
    }
  }

  void present(const platform::VideoMemory& screen, platform::ScreenCue cue) override {
    cues.push_back(cue.event);
    if (cue.event == platform::ScreenEvent::pause && !firstPause) firstPause = screen;
  }
  platform::WaitResult wait(platform::KeyQueue& keys, std::optional<platform::Clock::time_point>,
                            int) override {
    if (script.empty()) return {.inputEnded = true};
    keys.push_back(script.front());
    script.erase(script.begin());
    return {};
  }
  bool realTime() const override { return false; }
  bool interactive() const override { return false; }
  platform::ToneDevice& toneDevice() override { return tones; }

  std::vector<platform::Key> script;
  std::vector<platform::ScreenEvent> cues;
  std::optional<platform::VideoMemory> firstPause;
  SilentTones tones;
};

// A text row of the screen with its trailing blanks removed.
inline std::string screenRow(const platform::VideoMemory& screen, int row) {
  std::string text;
  for (int column = 1; column <= platform::kColumns; ++column) {
    text += static_cast<char>(screen.cell(row, column).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace zonedial::fakes
