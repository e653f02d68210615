// Test fixture: the program's LOCAL tune as the tone device receives it, built
// by hand (tempo 180, so an eighth lasts 1/6 s and a half 2/3 s; notes sound
// for 7/8 of their length).
#pragma once

#include <vector>

#include "platform/tone_device.h"

namespace zonedial::platform::testing {

inline Tone silence(double seconds) {
  return {.frequencyHz = 0, .soundSeconds = seconds};
}
inline Tone note(double hz, double seconds) {
  return {.frequencyHz = hz, .soundSeconds = seconds * 7 / 8, .quietSeconds = seconds / 8};
}

inline std::vector<Tone> localTune() {
  constexpr double kG = 392.00, kEFlat = 311.13, kF = 349.23, kD = 293.66;
  constexpr double kEighth = 1.0 / 6, kHalf = 2.0 / 3;
  return {silence(kHalf),    silence(kEighth),    note(kG, kEighth), note(kG, kEighth),
          note(kG, kEighth), note(kEFlat, kHalf), silence(1.0 / 18), silence(kEighth),
          note(kF, kEighth), note(kF, kEighth),   note(kF, kEighth), note(kD, kHalf)};
}

inline constexpr double kLocalTuneSeconds =
    2.0 / 3 + 1.0 / 6 + 3.0 / 6 + 2.0 / 3 + 1.0 / 18 + 1.0 / 6 + 3.0 / 6 + 2.0 / 3;

// Each note of the tune: where it starts and how long it sounds, in seconds
// from the tune's start.
struct ExpectedNote {
  double startSeconds;
  double soundSeconds;
  double frequencyHz;
};

inline const std::vector<ExpectedNote> kLocalTuneNotes = {
    {5.0 / 6, 7.0 / 48, 392.00},
    {1.0, 7.0 / 48, 392.00},
    {7.0 / 6, 7.0 / 48, 392.00},
    {4.0 / 3, 7.0 / 12, 311.13},
    {2.0 + 2.0 / 9, 7.0 / 48, 349.23},
    {2.0 + 2.0 / 9 + 1.0 / 6, 7.0 / 48, 349.23},
    {2.0 + 2.0 / 9 + 2.0 / 6, 7.0 / 48, 349.23},
    {2.0 + 2.0 / 9 + 3.0 / 6, 7.0 / 12, 293.66},
};

}  // namespace zonedial::platform::testing
