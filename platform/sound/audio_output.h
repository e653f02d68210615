// Where rendered samples go to be heard, and the clock that says how far
// playback has got: the real-time tone device asks its output how many of the
// samples it queued are still to play, and derives everything else from that.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace zonedial::platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Appends samples after those still pending; when none are pending they
  // start at once. Never waits.
  virtual void queue(std::span<const std::int16_t> samples) = 0;
  // Samples queued and not yet played.
  virtual std::uint64_t pendingSamples() const = 0;
  // Drops every pending sample at once.
  virtual void clear() = 0;
};

// No sound at all, but time passes as if the samples were played: the steady
// clock stands in for the device, so waiting for room in the music queue ends.
class ClockOnlyOutput final : public AudioOutput {
 public:
  explicit ClockOnlyOutput(int sampleRate);
  void queue(std::span<const std::int16_t> samples) override;
  std::uint64_t pendingSamples() const override;
  void clear() override;

 private:
  using Clock = std::chrono::steady_clock;
  std::uint64_t playedSinceStart() const;

  int sampleRate_;
  Clock::time_point start_;  // when the current stretch of playing began
  std::uint64_t queuedSinceStart_ = 0;
};

// The default SDL audio device, defined in the SDL module only (reach it
// through platform/sdl/sdl_module.h); nullptr when none opens (the caller keeps
// time with ClockOnlyOutput instead). Nothing is written on standard error meanwhile: the sound
// libraries' complaints about a missing sound card would land on the user's screen.
std::unique_ptr<AudioOutput> openSdlOutput(int sampleRate);

}  // namespace zonedial::platform
