// The tone speaker in a web page: each tone is scheduled as a square-wave
// oscillator on the page's AudioContext clock, back to back, in the lengths
// the music player gives. The queue's progress is kept by the steady clock,
// so the program's waits for the music are the same whether or not the page
// has started its audio yet (browsers allow that only after a key or a
// click; until then the tones pass silently).
#pragma once

#include <deque>

#include "platform/frontend.h"
#include "platform/tone_device.h"

namespace zonedial::platform {

class WebToneDevice final : public ToneDevice {
 public:
  void play(const Tone& tone) override;
  int queuedEntries() const override;
  std::chrono::nanoseconds untilNextEnds() const override;
  void stop() override;
  void beep() override;

 private:
  struct Queued {
    Clock::time_point end;
    int entries = 0;
  };

  void queue(const Tone& tone, int entries);
  void forgetFinished(Clock::time_point now) const;

  mutable std::deque<Queued> queued_;
  Clock::time_point queueEnd_{};
};

}  // namespace zonedial::platform
