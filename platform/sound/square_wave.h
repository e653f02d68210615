// Renders tones as a continuous 16-bit mono PCM stream: a square wave at the
// tone's frequency for its sounding part, zeros for its quiet tail, zeros for a
// silence. One SquareWave renders one stream; it remembers where the stream
// stands so that consecutive tones neither drift nor click needlessly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/tone_device.h"

namespace zonedial::platform {

inline constexpr int kSampleRate = 44100;
// A quarter of full scale: audible without being harsh beside other programs.
inline constexpr std::int16_t kSquareAmplitude = 8192;
// The line editor's beep when the entry is full.
inline constexpr Tone kBeepTone{.frequencyHz = 800, .soundSeconds = 0.25, .quietSeconds = 0};

class SquareWave {
 public:
  explicit SquareWave(int sampleRate = kSampleRate);

  // The samples of the next tone of the stream. Boundaries come from the
  // running total of seconds, so a tune of many tones lasts exactly as long as
  // its tones add up to (to the nearest sample). A frequency above half the
  // sample rate cannot be rendered and sounds as silence.
  std::vector<std::int16_t> render(const Tone& tone);

  int sampleRate() const { return sampleRate_; }

 private:
  std::int64_t samplesUntil(double seconds) const;
  void appendSquare(std::vector<std::int16_t>& out, double frequencyHz, std::int64_t count);

  int sampleRate_;
  double elapsedSeconds_ = 0;  // end of the last tone rendered
  std::int64_t renderedSamples_ = 0;
  double phase_ = 0;  // in cycles, 0 <= phase_ < 1; kept across sounding tones
};

}  // namespace zonedial::platform
