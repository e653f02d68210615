// The tone device of the terminal and window front-ends: tones are rendered as
// a square wave and queued on an audio output, which plays them in the
// background on its own clock. How far playback has got is read back from the
// output, so the count of queued entries and the time to the next tone's end
// follow the sound actually heard. With no sound device (or sound turned off)
// the steady clock keeps the time instead, silently. The SDL audio device is
// reached through the SDL module (platform/sdl/sdl_module.h); when that
// cannot be loaded, the device is silent and says so once, on standard error
// as it is destroyed (after the front-end, so not on a terminal's screen).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/audio_output.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/wav_writer.h"
#include "platform/tone_device.h"

namespace zonedial::platform {

class SdlToneDevice final : public ToneDevice {
 public:
  using OutputOpener = std::function<std::unique_ptr<AudioOutput>()>;

  // soundOn false: silent from the start, SDL and the module untouched. The device is opened
  // at the first tone, so a run that plays nothing never touches the sound
  // system. recordPath, when not empty, receives what is played as a WAV file.
  explicit SdlToneDevice(bool soundOn, const std::string& recordPath = {});
  // Plays through what `openOutput` gives at the first tone; a null output
  // means silence kept by the steady clock.
  SdlToneDevice(OutputOpener openOutput, const std::string& recordPath);
  SdlToneDevice(const SdlToneDevice&) = delete;
  SdlToneDevice& operator=(const SdlToneDevice&) = delete;
  // What had not been played yet is dropped from the recording.
  ~SdlToneDevice() override;

  void play(const Tone& tone) override;
  int queuedEntries() const override;
  std::chrono::nanoseconds untilNextEnds() const override;
  // Clears the output's queue; the recording is cut where playback stood.
  void stop() override;
  // Queued behind any music still playing; it counts as no entry.
  void beep() override;

 private:
  struct Queued {
    std::uint64_t end = 0;  // sample position where the tone ends
    int entries = 0;
  };

  AudioOutput& output();
  void queue(const Tone& tone, int entries);
  std::uint64_t playedSamples() const;
  void forgetFinished();

  OutputOpener openOutput_;
  std::unique_ptr<AudioOutput> output_;
  SquareWave wave_;
  std::unique_ptr<WavWriter> recording_;
  std::deque<Queued> queued_;    // in order; finished ones are dropped at the next play
  std::uint64_t queuedEnd_ = 0;  // samples handed to the output so far
  std::string silenceNote_;      // why the device is silent, when the module is missing
};

}  // namespace zonedial::platform
