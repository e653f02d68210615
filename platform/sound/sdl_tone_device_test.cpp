/*
 * Drives the tone device through a fake output whose pending count the tests lower by hand,
 * through the steady clock, and through SDL's disk and default drivers. The fixture gives each
 * test its own directory and recording path, and fakeDevice() shares one FakePlayback between the
 * test and the output it hands over. Timed tests wait with waitUntilPlayed, and recordings are
 * read back from the WAV file to compare their length with what was played. The helpers that
 * change the environment or standard error alter the whole process and put it back when they go.
 */
#include "platform/sound/sdl_tone_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/sound/make_tone_device.h"
#include "platform/sound/pcm_analysis.h"
#include "platform/sound/tune_tones.h"
#include "platform/sound/virtual_tone_device.h"

namespace zonedial::platform {
namespace {

using namespace std::chrono_literals;
using testing::kLocalTuneNotes;
using testing::kLocalTuneSeconds;
using testing::localTune;
using testing::readBytes;
using testing::samplesOf;
using testing::soundingSegments;

// Rounds to the nearest sample, since a floating-point product can fall just short of a whole
// number and would be cut to one less. The name is shared with the PCM reader; the argument types
// pick between them.
std::uint64_t samplesOf(double seconds) {
  return static_cast<std::uint64_t>(std::llround(seconds * kSampleRate));
}

double secondsOf(std::chrono::nanoseconds d) {
  return std::chrono::duration<double>(d).count();
}

// Sets (or, with nullptr, removes) an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old text is copied, because the pointer from getenv may not stay valid through the
    // setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    // An empty old_ means the variable was not set at all, which is not the same as set to an
    // empty text.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// An output whose play position the test moves by hand.
struct FakePlayback {
  std::uint64_t pending = 0;
  // Counts calls of the opener, which shows both that it ran and that it ran no more than once.
  int opened = 0;
  // Stops at zero: the count is unsigned, so moving past the end would wrap to a huge number.
  void advance(std::uint64_t samples) { pending -= std::min(samples, pending); }
};

class FakeOutput final : public AudioOutput {
 public:
  // Shares ownership with the fixture, so the count can still be read once the device has
  // destroyed its output.
  explicit FakeOutput(std::shared_ptr<FakePlayback> playback) : playback_(std::move(playback)) {}
  void queue(std::span<const std::int16_t> samples) override {
    playback_->pending += samples.size();
  }
  std::uint64_t pendingSamples() const override { return playback_->pending; }
  void clear() override { playback_->pending = 0; }

 private:
  std::shared_ptr<FakePlayback> playback_;
};

// Waits as the console does: sleeping until the tone now sounding ends.
void waitUntilPlayed(const ToneDevice& device, std::chrono::seconds limit) {
  // The limit ends the wait if the output stalls, so the test goes on to its checks instead of
  // hanging.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (device.queuedEntries() > 0 && std::chrono::steady_clock::now() < deadline) {
    // Sleeps at least 1 ms, because the time left can be zero or a tiny fraction and the loop
    // would then spin, spoiling the processor time that some tests measure.
    std::this_thread::sleep_for(std::max<std::chrono::nanoseconds>(device.untilNextEnds(), 1ms));
  }
}

class SdlToneDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() /
          ("zd_sdl_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    wavPath = (dir / "played.wav").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<SdlToneDevice> fakeDevice() {
    // The opener holds its own copy of the shared pointer, so it stays valid for as long as the
    // device keeps it.
    return std::make_unique<SdlToneDevice>(
        [p = playback] {
          ++p->opened;
          return std::make_unique<FakeOutput>(p);
        },
        wavPath);
  }
  // Skips the 44-byte header of a plain PCM WAV file and counts the 16-bit samples after it.
  std::size_t recordedSamples() const { return samplesOf(readBytes(wavPath), 44).size(); }

  std::shared_ptr<FakePlayback> playback = std::make_shared<FakePlayback>();
  std::filesystem::path dir;
  std::string wavPath;
};

TEST_F(SdlToneDeviceTest, EntriesAndTimeLeftFollowThePlayPosition) {
  auto device = fakeDevice();
  device->play({0, 1.0 / 6, 0});            // a silence: one entry
  device->play({392, 7.0 / 48, 1.0 / 48});  // a note: two entries until it has finished
  device->play({392, 7.0 / 48, 1.0 / 48});
  // All three tones last equally long: 7/48 s of sound and 1/48 s of quiet make 8/48, the same 1/6
  // s as the silence.
  const std::uint64_t eighth = samplesOf(1.0 / 6);
  struct Step {
    // Moves on from where the row before left playback, so the rows must stay in order.
    std::uint64_t advance;
    int entries;
    double untilNextEnds;
  };
  // The entries start at 1 + 2 + 2 = 5. The first eighth finishes the silence and leaves 4. Two
  // halves less one sample leave the first note unfinished, so it is still 4, and the one sample
  // after that brings it to 2.
  const Step steps[] = {
      {0, 5, 1.0 / 6},
      {eighth, 4, 1.0 / 6},
      {eighth / 2, 4, 1.0 / 12},
      {eighth / 2 - 1, 4, 1.0 / kSampleRate},  // the quiet tail still belongs to the note
      {1, 2, 1.0 / 6},
      {eighth, 0, 0},
  };
  for (const auto& step : steps) {
    playback->advance(step.advance);
    SCOPED_TRACE(step.entries);
    EXPECT_EQ(device->queuedEntries(), step.entries);
    EXPECT_NEAR(secondsOf(device->untilNextEnds()), step.untilNextEnds, 1e-6);
  }
}

TEST_F(SdlToneDeviceTest, OpensTheOutputAtTheFirstToneOnly) {
  auto device = fakeDevice();
  EXPECT_EQ(device->queuedEntries(), 0);
  EXPECT_EQ(device->untilNextEnds(), 0ns);
  // Stopping before any tone must return without opening an output to clear.
  device->stop();
  EXPECT_EQ(playback->opened, 0);
  device->play({440, 0.1, 0});
  device->beep();
  EXPECT_EQ(playback->opened, 1);
}

TEST_F(SdlToneDeviceTest, StopSilencesAtOnceAndCutsTheRecordingWherePlaybackStood) {
  auto device = fakeDevice();
  device->play({440, 1.0, 0});
  playback->advance(samplesOf(0.25));
  device->stop();
  EXPECT_EQ(playback->pending, 0u);
  EXPECT_EQ(device->queuedEntries(), 0);
  EXPECT_EQ(device->untilNextEnds(), 0ns);
  // One second was queued and a quarter of it played, so the other 0.75 s must be gone from the
  // file.
  EXPECT_EQ(recordedSamples(), samplesOf(0.25));

  device->play({0, 0.1, 0});  // playing goes on after a stop
  EXPECT_EQ(device->queuedEntries(), 1);
  EXPECT_NEAR(secondsOf(device->untilNextEnds()), 0.1, 1e-6);
  // The new silence follows directly on the cut, which gives 0.25 + 0.1 s.
  EXPECT_EQ(recordedSamples(), samplesOf(0.25) + samplesOf(0.1));
}

TEST_F(SdlToneDeviceTest, DestructionDropsWhatWasNeverPlayedFromTheRecording) {
  {
    // The inner scope destroys the device before the file is measured, since the cut is made in
    // its destructor.
    auto device = fakeDevice();
    device->play({440, 1.0, 0});
    playback->advance(samplesOf(0.5));
  }
  EXPECT_EQ(recordedSamples(), samplesOf(0.5));
}

TEST_F(SdlToneDeviceTest, TheBeepTakesTimeButNoEntry) {
  auto device = fakeDevice();
  device->beep();
  EXPECT_EQ(device->queuedEntries(), 0);
  // With 0 entries the beep still has an end position, and the time left is taken from that.
  EXPECT_NEAR(secondsOf(device->untilNextEnds()), kBeepTone.soundSeconds, 1e-6);
  device->play({440, 0.1, 0});
  EXPECT_EQ(device->queuedEntries(), 2);
}

TEST_F(SdlToneDeviceTest, WithSoundOffTheSteadyClockKeepsTime) {
  SdlToneDevice device(false, wavPath);
  device.play({440, 0.3, 0.1});
  EXPECT_EQ(device.queuedEntries(), 2);
  // The tone lasts 0.3 + 0.1 = 0.4 s. The lower bound is loose because the clock is already
  // running when this is read.
  EXPECT_GT(secondsOf(device.untilNextEnds()), 0.2);
  EXPECT_LE(secondsOf(device.untilNextEnds()), 0.4);
  // Well past the 0.4 s, so nothing is pending at destruction and the recording keeps its full
  // length.
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(device.queuedEntries(), 0);
  EXPECT_EQ(device.untilNextEnds(), 0ns);
  EXPECT_EQ(recordedSamples(), samplesOf(0.4));
}

TEST(ClockOnlyOutputTest, IdleTimeIsNotCountedAgainstTheNextSamples) {
  ClockOnlyOutput output(kSampleRate);
  const std::vector<std::int16_t> tenth(samplesOf(0.1), 0);
  output.queue(tenth);
  EXPECT_GT(output.pendingSamples(), samplesOf(0.05));
  std::this_thread::sleep_for(250ms);
  // 250 ms is more than the 100 ms queued; the played count stops at the queued amount, so the
  // difference is 0 and does not wrap.
  EXPECT_EQ(output.pendingSamples(), 0u);
  output.queue(tenth);  // starts now, not 150 ms ago
  EXPECT_GT(output.pendingSamples(), samplesOf(0.05));
  output.clear();
  EXPECT_EQ(output.pendingSamples(), 0u);
}

TEST_F(SdlToneDeviceTest, DiskDriverRecordsTheTuneAtItsPitchesAndLengths) {
  const std::string rawPath = (dir / "disk.raw").string();
  // SDL looks at these when its audio starts, which happens at the first play, so they are set
  // before the device is made and last until after it is gone.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", rawPath.c_str());
  ScopedEnvironment delay("SDL_DISKAUDIODELAY", "1");  // faster than real time
  {
    SdlToneDevice device(true, wavPath);
    for (const Tone& tone : localTune()) device.play(tone);
    EXPECT_EQ(device.queuedEntries(), 20);
    waitUntilPlayed(device, 20s);
    EXPECT_EQ(device.queuedEntries(), 0);
  }
  // The disk driver writes the samples as we queued them, after whatever
  // silence it wrote before the first tone arrived.
  const auto raw = samplesOf(readBytes(rawPath), 0);
  const auto segments = soundingSegments(raw, kSampleRate);
  // Fatal on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(segments.size(), kLocalTuneNotes.size());
  // The silence before the first tone shifts every segment alike, so it is measured once and taken
  // off each start. The bound just below zero allows for rounding to whole samples.
  const double lead = segments[0].startSeconds - kLocalTuneNotes[0].startSeconds;
  EXPECT_GE(lead, -1e-4);
  EXPECT_LT(lead, 0.1);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(segments[i].startSeconds - lead, kLocalTuneNotes[i].startSeconds, 1e-3);
    EXPECT_NEAR(segments[i].seconds, kLocalTuneNotes[i].soundSeconds, 1e-3);
    // Half a percent is about 2 Hz for a note of 392 Hz; edges fall on whole samples, so the
    // measured pitch is not exact.
    EXPECT_NEAR(segments[i].frequencyHz, kLocalTuneNotes[i].frequencyHz,
                kLocalTuneNotes[i].frequencyHz * 0.005);
  }
  // Played to its end, so the recording holds all of it.
  EXPECT_EQ(recordedSamples(), samplesOf(kLocalTuneSeconds));
}

double cpuSeconds() {
  // RUSAGE_SELF adds up all threads of the process, so work done in the background counts too.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    // tv_usec holds microseconds: 2 s and 500000 of them give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Plays the tune as the console does and says how long it took and how much
// processor time this process used meanwhile (our waiting and SDL's thread).
struct TuneRun {
  double wallSeconds;
  double cpuSeconds;
};

TuneRun playTuneTimed(ToneDevice& device) {
  const double cpuBefore = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  // Rendering happens inside play(), so its cost falls within the measured span.
  for (const Tone& tone : localTune()) device.play(tone);
  waitUntilPlayed(device, 20s);
  const auto wall = std::chrono::steady_clock::now() - start;
  return {std::chrono::duration<double>(wall).count(), cpuSeconds() - cpuBefore};
}

TEST_F(SdlToneDeviceTest, SilentlyTheTuneStillTakesItsTime) {
  SdlToneDevice device(false);
  const auto run = playTuneTimed(device);
  EXPECT_NEAR(run.wallSeconds, kLocalTuneSeconds, 0.1);
  // The wait sleeps from one tone's end to the next and the steady clock needs no thread, so very
  // little processor time should be used.
  EXPECT_LT(run.cpuSeconds / run.wallSeconds, 0.05);
}

TEST_F(SdlToneDeviceTest, PlayingTheTuneTakesLittleProcessorTime) {
  // The disk driver at its own pace stands in for a sound card: SDL's audio
  // thread runs and takes our samples as a card's driver would.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", (dir / "disk.raw").c_str());
  // Removed rather than left alone, so a delay set by whoever runs the test cannot change the
  // pace.
  ScopedEnvironment delay("SDL_DISKAUDIODELAY", nullptr);
  SdlToneDevice device(true);
  const auto run = playTuneTimed(device);
  RecordProperty("cpu_percent", std::to_string(100 * run.cpuSeconds / run.wallSeconds));
  std::printf("tune: %.3f s wall, %.3f s cpu (%.1f%%)\n", run.wallSeconds, run.cpuSeconds,
              100 * run.cpuSeconds / run.wallSeconds);
  EXPECT_GT(run.wallSeconds, 2.5);  // the driver keeps roughly real time
  EXPECT_LT(run.cpuSeconds / run.wallSeconds, 0.10);
}

// Reads what this process writes on standard error while it lives.
class CapturedStderr {
 public:
  // The duplicate is taken before descriptor 2 is redirected, as it is the only way back
  // afterwards.
  explicit CapturedStderr(std::string path) : path_(std::move(path)), saved_(::dup(2)) {
    // Text buffered earlier goes to the old place and not into the captured file.
    std::fflush(stderr);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;
  ~CapturedStderr() { restore(); }
  std::string text() {
    // Restoring first flushes buffered text into the file and gives later test messages the real
    // standard error again.
    restore();
    const auto bytes = readBytes(path_);
    return {bytes.begin(), bytes.end()};
  }

 private:
  void restore() {
    // Both text() and the destructor come here; the -1 set below makes the second call do nothing.
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_;
};

TEST_F(SdlToneDeviceTest, TheDefaultDriverSaysNothingOnStandardError) {
  // On a machine without a sound card the default driver fails noisily; the
  // device falls back without a word.
  ScopedEnvironment driver("SDL_AUDIODRIVER", nullptr);
  // Without a runtime directory the sound library would make one in /tmp and
  // link it from ~/.config; it gets one in the test's directory instead.
  std::optional<ScopedEnvironment> runtime;
  // The optional stays empty when the variable exists, so the user's own directory is left in use;
  // otherwise the variable is removed again at the end.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) runtime.emplace("XDG_RUNTIME_DIR", dir.c_str());
  CapturedStderr captured((dir / "stderr").string());
  {
    // The device is gone before the captured text is read, so anything printed while closing
    // counts too.
    SdlToneDevice device(true);
    device.play({0, 0.05, 0});
    waitUntilPlayed(device, 5s);
    EXPECT_EQ(device.queuedEntries(), 0);
  }
  EXPECT_EQ(captured.text(), "");
}

TEST(AudioSettingsTest, ReadFromTheEnvironment) {
  struct Case {
    const char* audio;
    bool soundOn;
  };
  // An unset or empty variable leaves sound on; only the listed ways of saying off turn it off.
  const Case cases[] = {{nullptr, true}, {"", true},     {"on", true},
                        {"off", false},  {"OFF", false}, {"0", false}};
  ScopedEnvironment file("ZONEDIAL_AUDIO_FILE", "/tmp/x.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audio ? c.audio : "(unset)");
    // Set anew on each turn and put back at its end, so no case sees the value of the one before.
    ScopedEnvironment audio("ZONEDIAL_AUDIO", c.audio);
    const auto settings = audioSettingsFromEnvironment();
    EXPECT_EQ(settings.soundOn, c.soundOn);
    EXPECT_EQ(settings.recordPath, "/tmp/x.wav");
  }
}

TEST(MakeToneDeviceTest, HeadlessGetsTheVirtualDeviceAndTheOthersTheRealTimeOne) {
  const AudioSettings off{.soundOn = false, .recordPath = ""};
  // Only the type matters here: nothing is played, so no audio output is opened.
  EXPECT_NE(dynamic_cast<VirtualToneDevice*>(makeToneDevice(false, off).get()), nullptr);
  EXPECT_NE(dynamic_cast<SdlToneDevice*>(makeToneDevice(true, off).get()), nullptr);
}

}  // namespace
}  // namespace zonedial::platform
