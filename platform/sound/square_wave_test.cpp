#include "platform/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/sound/pcm_analysis.h"

namespace zonedial::platform {
namespace {

using testing::soundingSegments;

struct ToneCase {
  const char* name;
  Tone tone;
  std::size_t soundSamples;
  std::size_t totalSamples;
};

TEST(SquareWaveTest, SoundsAndRestsForExactlyTheToneLengths) {
  const ToneCase cases[] = {
      {"eighth note", {392, 7.0 / 48, 1.0 / 48}, 6431, 7350},
      {"half note", {311.13, 7.0 / 12, 1.0 / 12}, 25725, 29400},
      {"legato", {440, 0.5, 0}, 22050, 22050},
      {"silence", {0, 1.0 / 18, 0}, 0, 2450},
      {"above half the sample rate sounds as silence", {30000, 0.1, 0}, 0, 4410},
      {"zero length", {440, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SquareWave wave;
    const auto samples = wave.render(c.tone);
    ASSERT_EQ(samples.size(), c.totalSamples);
    std::size_t sounding = 0;
    while (sounding < samples.size() && samples[sounding] != 0) ++sounding;
    EXPECT_EQ(sounding, c.soundSamples);
    for (std::size_t i = sounding; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0) << i;
  }
}

TEST(SquareWaveTest, PitchAndAmplitudeMatchTheTone) {
  for (double hz : {65.41, 293.66, 392.0, 800.0, 7902.13}) {
    SCOPED_TRACE(hz);
    SquareWave wave;
    const auto samples = wave.render({hz, 1.0, 0});
    const auto segments = soundingSegments(samples, kSampleRate);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(segments[0].frequencyHz, hz, hz * 0.002);
    for (auto s : samples) ASSERT_EQ(std::abs(s), kSquareAmplitude);
  }
}

TEST(SquareWaveTest, AManyToneStreamDoesNotDrift) {
  // A third of a second is 14700 samples exactly, but 7/24 s and 1/24 s are
  // fractional: rounding each part on its own would drift by a sample a tone.
  SquareWave wave;
  std::size_t total = 0;
  for (int i = 0; i < 300; ++i) total += wave.render({440, 7.0 / 24, 1.0 / 24}).size();
  EXPECT_EQ(total, 300u * 14700u);
}

TEST(SquareWaveTest, ANoteAfterSilenceStartsOnANewCycle) {
  SquareWave wave;
  wave.render({440, 0.0101, 0.01});  // ends mid-cycle
  const auto next = wave.render({440, 0.01, 0});
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next[0], kSquareAmplitude);
  ASSERT_GT(next.size(), 50u);
  EXPECT_EQ(next[50], kSquareAmplitude);  // 50 samples is under half a cycle at 440 Hz
}

TEST(SquareWaveTest, LegatoNotesCarryThePhaseOn) {
  // Two legato halves of one note must look exactly like the whole note.
  SquareWave whole;
  const auto one = whole.render({392, 0.2, 0});
  SquareWave halves;
  auto two = halves.render({392, 0.1, 0});
  const auto second = halves.render({392, 0.1, 0});
  two.insert(two.end(), second.begin(), second.end());
  EXPECT_EQ(one, two);
}

}  // namespace
}  // namespace zonedial::platform
