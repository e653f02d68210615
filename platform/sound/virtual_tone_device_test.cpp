/*
 * Plays tones through the device into a temporary WAV file, then compares the sounding stretches
 * read back from it with the expected notes. The recording tests use an inner scope, so the device
 * is gone and its file closed before the samples are read. The last test covers a device left
 * without a recording.
 */
#include "platform/sound/virtual_tone_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/sound/pcm_analysis.h"
#include "platform/sound/tune_tones.h"

namespace zonedial::platform {
namespace {

using testing::kLocalTuneNotes;
using testing::kLocalTuneSeconds;
using testing::localTune;
using testing::readBytes;
using testing::samplesOf;
using testing::soundingSegments;

class VirtualToneDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = (std::filesystem::temp_directory_path() /
            ("zd_virtual_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav"))
               .string();
  }
  // Removing a path that does not exist is no error, which the test without a recording relies on.
  void TearDown() override { std::filesystem::remove(path); }
  std::vector<std::int16_t> recorded() const { return samplesOf(readBytes(path), 44); }
  std::string path;
};

TEST_F(VirtualToneDeviceTest, RecordsTheWholeTuneInOrderAndTakesNoTime) {
  {
    VirtualToneDevice device(path);
    for (const Tone& tone : localTune()) {
      device.play(tone);
      EXPECT_EQ(device.queuedEntries(), 0);
      EXPECT_EQ(device.untilNextEnds(), std::chrono::nanoseconds{0});
    }
    device.stop();  // a program ending now loses nothing of the recording
  }
  const auto pcm = recorded();
  // The tune lasts 61/18 s, which is 149450 samples.
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::llround(kLocalTuneSeconds * kSampleRate)));
  const auto segments = soundingSegments(pcm, kSampleRate);
  ASSERT_EQ(segments.size(), kLocalTuneNotes.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    // Part ends are rounded to whole samples, so a length can be off by a fraction of one: 7/48 s
    // is 6431.25 samples and sounds for 6431.
    EXPECT_NEAR(segments[i].startSeconds, kLocalTuneNotes[i].startSeconds, 1.0 / kSampleRate);
    EXPECT_NEAR(segments[i].seconds, kLocalTuneNotes[i].soundSeconds, 1.0 / kSampleRate);
    EXPECT_NEAR(segments[i].frequencyHz, kLocalTuneNotes[i].frequencyHz, 1.0);
  }
}

TEST_F(VirtualToneDeviceTest, RecordsTheBeepToo) {
  {
    VirtualToneDevice device(path);
    device.beep();
  }
  const auto segments = soundingSegments(recorded(), kSampleRate);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].frequencyHz, kBeepTone.frequencyHz, 2.0);
  EXPECT_NEAR(segments[0].seconds, kBeepTone.soundSeconds, 1.0 / kSampleRate);
}

// The writer's constructor throws here and the device swallows it, so play and beep find no
// recording.
TEST_F(VirtualToneDeviceTest, AnUncreatableRecordingIsPassedOver) {
  VirtualToneDevice device("/nonexistent-dir/x.wav");
  device.play({440, 0.1, 0});
  device.beep();
  EXPECT_EQ(device.queuedEntries(), 0);
}

}  // namespace
}  // namespace zonedial::platform
