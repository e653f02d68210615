// The tune as a user at a terminal hears it: zonedial runs under tmux with
// the real-time tone device, and what it played is read back from SDL's disk
// driver and from ZONEDIAL_AUDIO_FILE.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/sound/pcm_analysis.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/tune_tones.h"

namespace zonedial {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::kSampleRate;
using platform::testing::kLocalTuneNotes;
using platform::testing::kLocalTuneSeconds;
using platform::testing::readBytes;
using platform::testing::samplesOf;
using platform::testing::soundingSegments;

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

// One zonedial in a detached tmux session of its own server, in a scratch
// directory with the given settings. The session, the server's socket and the
// directory go with it.
class TmuxRun {
 public:
  TmuxRun(const std::string& display, const std::map<std::string, std::string>& environment)
      : dir_(fs::temp_directory_path() /
             ("zd_sound_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(++count_))),
        socket_((dir_ / "tmux.socket").string()) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Graphics.zd2", std::ios::binary) << display << "\r\n";
    std::ofstream(dir_ / "config.zd2", std::ios::binary) << "SA\r\n";
    // The timings below were chosen for 500 us a count, half the default.
    std::string env = "env ZONEDIAL_COUNT_US=500";
    // Without a runtime directory the sound library would make one in /tmp
    // and link it from ~/.config.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
      env += " XDG_RUNTIME_DIR=" + quoted(dir_.string());
    for (const auto& [name, value] : environment) env += " " + name + "=" + quoted(value);
    const std::string inner = "cd " + quoted(dir_.string()) + " && " + env + " " +
                              quoted(ZONEDIAL_PROGRAM) + " --interface terminal; echo $? > status";
    tmux("new-session -d -x 100 -y 30 " + quoted(inner));
  }
  ~TmuxRun() {
    // The server has usually gone with the program already, so its status
    // says nothing.
    [[maybe_unused]] const int status =
        std::system(("tmux -S " + quoted(socket_) + " kill-server 2>/dev/null").c_str());
    fs::remove_all(dir_);
  }

  void type(const std::string& keys) { tmux("send-keys -l " + quoted(keys)); }
  void enter() { tmux("send-keys Enter"); }
  std::string screen() {
    return output("tmux -S " + quoted(socket_) + " capture-pane -p 2>/dev/null");
  }

  bool waitFor(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The exit status, once the program has ended; -1 when it does not in time.
  int waitForExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(dir_ / "status");
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  fs::path path(const std::string& name) const { return dir_ / name; }

 private:
  void tmux(const std::string& arguments) {
    const std::string command = "tmux -S " + quoted(socket_) + " " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  static inline int count_ = 0;
  fs::path dir_;
  const std::string socket_;
};

class TerminalSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
  }
};

// The tune starts 5/6 s after showLocal begins; each note at its place, at
// its pitch, for 7/8 of its length.
void expectTheTune(const std::vector<platform::testing::Segment>& segments) {
  ASSERT_EQ(segments.size(), kLocalTuneNotes.size());
  const double lead = segments[0].startSeconds - kLocalTuneNotes[0].startSeconds;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(segments[i].startSeconds - lead, kLocalTuneNotes[i].startSeconds, 1e-3);
    EXPECT_NEAR(segments[i].seconds, kLocalTuneNotes[i].soundSeconds, 1e-3);
    EXPECT_NEAR(segments[i].frequencyHz, kLocalTuneNotes[i].frequencyHz,
                kLocalTuneNotes[i].frequencyHz * 0.005);
  }
}

TEST_F(TerminalSoundTest, TheLocalTunePlaysThroughTheSoundDevice) {
  // The disk driver at its own pace stands in for a sound card.
  TmuxRun run("E", {{"SDL_AUDIODRIVER", "disk"},
                    {"SDL_DISKAUDIOFILE", "disk.raw"},
                    {"ZONEDIAL_AUDIO_FILE", "played.wav"}});
  ASSERT_TRUE(run.waitFor("? ", 30s)) << run.screen();
  run.type("241");
  run.enter();
  ASSERT_TRUE(run.waitFor("Santa Ana", 10s)) << run.screen();
  // The graphics LOCAL screen is held longer than the tune lasts.
  std::this_thread::sleep_for(std::chrono::duration<double>(kLocalTuneSeconds + 0.5));
  ASSERT_TRUE(run.waitFor("? ", 30s)) << run.screen();
  run.type("0");
  run.enter();
  ASSERT_EQ(run.waitForExit(10s), 0);

  const auto wav = samplesOf(readBytes(run.path("played.wav").string()), 44);
  EXPECT_EQ(wav.size(), static_cast<std::size_t>(std::llround(kLocalTuneSeconds * kSampleRate)));
  expectTheTune(soundingSegments(wav, kSampleRate));
  {
    SCOPED_TRACE("heard");
    expectTheTune(
        soundingSegments(samplesOf(readBytes(run.path("disk.raw").string()), 0), kSampleRate));
  }
}

TEST_F(TerminalSoundTest, EndingTheProgramStopsTheTuneAndNoSoundCardSaysNothing) {
  // No driver named: on a machine without a sound card the program falls back
  // to silence, and the sound libraries' complaints must not reach the screen.
  TmuxRun run("C", {{"ZONEDIAL_AUDIO_FILE", "played.wav"}});
  ASSERT_TRUE(run.waitFor("? ", 30s)) << run.screen();
  run.type("241");
  run.enter();
  // The device was opened for the tune's first tone, before the screen was drawn.
  ASSERT_TRUE(run.waitFor("Santa Ana", 10s)) << run.screen();
  EXPECT_EQ(run.screen().find("ALSA"), std::string::npos) << run.screen();
  run.type("0");  // typed during the text LOCAL screen's 1 s: the program ends after it
  run.enter();
  ASSERT_EQ(run.waitForExit(20s), 0);

  const auto wav = samplesOf(readBytes(run.path("played.wav").string()), 44);
  EXPECT_LT(wav.size(), static_cast<std::size_t>(kLocalTuneSeconds * kSampleRate) / 2)
      << "the tune should have been cut short";
}

TEST_F(TerminalSoundTest, SoundOffOpensNoDeviceButStillRecords) {
  TmuxRun run("E", {{"ZONEDIAL_AUDIO", "off"},
                    {"SDL_AUDIODRIVER", "disk"},
                    {"SDL_DISKAUDIOFILE", "disk.raw"},
                    {"ZONEDIAL_AUDIO_FILE", "played.wav"}});
  ASSERT_TRUE(run.waitFor("? ", 30s)) << run.screen();
  run.type("241");
  run.enter();
  ASSERT_TRUE(run.waitFor("Santa Ana", 10s)) << run.screen();
  std::this_thread::sleep_for(std::chrono::duration<double>(kLocalTuneSeconds + 0.5));
  run.type("0");
  run.enter();
  ASSERT_EQ(run.waitForExit(20s), 0);
  EXPECT_FALSE(fs::exists(run.path("disk.raw")));
  expectTheTune(
      soundingSegments(samplesOf(readBytes(run.path("played.wav").string()), 44), kSampleRate));
}

}  // namespace
}  // namespace zonedial
