// A tone device that says that a tune plays: the first note after the
// program's output calls `announce` (the front-end writes its words for it),
// so the notes of one tune come together under one line and output between
// two tunes parts them. The tones themselves go to the inner device.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "platform/tone_device.h"

namespace zonedial::platform {

class AnnouncedTones : public ToneDevice {
 public:
  AnnouncedTones(ToneDevice& inner, std::function<void()> announce)
      : inner_(inner), announce_(std::move(announce)) {}

  void play(const Tone& tone) override {
    if (!announced_) announce_();
    announced_ = true;
    inner_.play(tone);
  }
  int queuedEntries() const override { return inner_.queuedEntries(); }
  std::chrono::nanoseconds untilNextEnds() const override { return inner_.untilNextEnds(); }
  void stop() override { inner_.stop(); }
  void beep() override { inner_.beep(); }

  // The program wrote something: the next note starts another tune.
  void outputMade() { announced_ = false; }

 private:
  ToneDevice& inner_;
  std::function<void()> announce_;
  bool announced_ = false;
};

}  // namespace zonedial::platform
