/*
 * Keeps playback time by arithmetic alone: elapsed time multiplied by the rate, capped at the
 * amount queued, counts as played, and the rest is pending.
 */
#include "platform/sound/audio_output.h"

#include <algorithm>

namespace zonedial::platform {

ClockOnlyOutput::ClockOnlyOutput(int sampleRate) : sampleRate_(sampleRate), start_(Clock::now()) {}

std::uint64_t ClockOnlyOutput::playedSinceStart() const {
  const auto elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  const auto played = static_cast<std::uint64_t>(elapsed * sampleRate_);
  return std::min(played, queuedSinceStart_);
}

void ClockOnlyOutput::queue(std::span<const std::int16_t> samples) {
  if (pendingSamples() == 0) {
    // Idle: a new stretch begins now, as a device playing silence would.
    start_ = Clock::now();
    queuedSinceStart_ = 0;
  }
  queuedSinceStart_ += samples.size();
}

std::uint64_t ClockOnlyOutput::pendingSamples() const {
  return queuedSinceStart_ - playedSinceStart();
}

void ClockOnlyOutput::clear() {
  // Cutting the total to what has played makes pending 0: 8000 queued with 2000 played becomes
  // 2000.
  queuedSinceStart_ = playedSinceStart();
}

}  // namespace zonedial::platform
