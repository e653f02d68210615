// The tone device of the headless front-end, in which time does not pass:
// every tone is finished the moment it is played. When given a path it records
// every tone, silences and beeps included, in order and in full, to a WAV file,
// so a script can check what the program played whatever ended it later.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/square_wave.h"
#include "platform/sound/wav_writer.h"
#include "platform/tone_device.h"

namespace zonedial::platform {

class VirtualToneDevice final : public ToneDevice {
 public:
  // An empty path records nothing; a path that cannot be created is passed
  // over the same way (sound never stops the program).
  explicit VirtualToneDevice(const std::string& recordPath = {});

  void play(const Tone& tone) override;
  int queuedEntries() const override { return 0; }
  std::chrono::nanoseconds untilNextEnds() const override { return {}; }
  // Everything queued has already been played, so nothing is taken back.
  void stop() override {}
  void beep() override { play(kBeepTone); }

 private:
  SquareWave wave_;
  std::unique_ptr<WavWriter> recording_;
};

}  // namespace zonedial::platform
