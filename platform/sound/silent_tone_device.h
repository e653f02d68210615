// A tone device that plays nothing and holds nothing queued, for what runs
// the console without sound: tests, and tools that only want its pictures.
#pragma once

#include <chrono>

#include "platform/tone_device.h"

namespace zonedial::platform {

class SilentToneDevice final : public ToneDevice {
 public:
  void play(const Tone&) override {}
  int queuedEntries() const override { return 0; }
  std::chrono::nanoseconds untilNextEnds() const override { return {}; }
  void stop() override {}
  void beep() override {}
};

}  // namespace zonedial::platform
