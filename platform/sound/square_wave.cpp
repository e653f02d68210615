/*
 * Builds a stream of samples tone by tone. For each part of a tone, render works out where it ends
 * on the running clock and appends the samples still missing up to there. Clock, sample count and
 * phase carry over between calls, so tones must be rendered in playing order.
 */
#include "platform/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace zonedial::platform {

SquareWave::SquareWave(int sampleRate) : sampleRate_(sampleRate) {}

std::int64_t SquareWave::samplesUntil(double seconds) const {
  return std::llround(seconds * sampleRate_) - renderedSamples_;
}

void SquareWave::appendSquare(std::vector<std::int16_t>& out, double frequencyHz,
                              std::int64_t count) {
  const double step = frequencyHz / sampleRate_;
  for (std::int64_t i = 0; i < count; ++i) {
    out.push_back(phase_ < 0.5 ? kSquareAmplitude : static_cast<std::int16_t>(-kSquareAmplitude));
    phase_ += step;
    // One subtraction is enough: render lets through no frequency above half the rate, so step is
    // at most 0.5.
    if (phase_ >= 1) phase_ -= 1;
  }
}

std::vector<std::int16_t> SquareWave::render(const Tone& tone) {
  const bool audible = tone.frequencyHz > 0 && tone.frequencyHz <= sampleRate_ / 2.0;
  const double soundEnd = elapsedSeconds_ + std::max(0.0, tone.soundSeconds);
  const double toneEnd = soundEnd + std::max(0.0, tone.quietSeconds);

  std::vector<std::int16_t> out;
  const std::int64_t soundCount = std::max<std::int64_t>(0, samplesUntil(soundEnd));
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(soundCount, samplesUntil(toneEnd))));
  if (audible) {
    appendSquare(out, tone.frequencyHz, soundCount);
  } else {
    out.resize(static_cast<std::size_t>(soundCount), 0);
  }
  // Must be counted before quietCount is taken, or the tail would repeat the sounding part. A
  // first tone of 7/48 s plus 1/48 s gives 6431 samples, then 7350 - 6431 = 919 zeros.
  renderedSamples_ += soundCount;

  const std::int64_t quietCount = std::max<std::int64_t>(0, samplesUntil(toneEnd));
  out.resize(out.size() + static_cast<std::size_t>(quietCount), 0);
  renderedSamples_ += quietCount;
  elapsedSeconds_ = toneEnd;

  // A note after silence starts at the beginning of a cycle, as a speaker
  // switched on does; legato notes carry the phase on without a jump.
  if (!audible || quietCount > 0) phase_ = 0;
  return out;
}

}  // namespace zonedial::platform
