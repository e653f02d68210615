// Chooses the tone device for a run: the real-time device for the front-ends
// in which time passes, the virtual one for headless runs.
#pragma once

#include <memory>
#include <string>

#include "platform/tone_device.h"

namespace zonedial::platform {

struct AudioSettings {
  bool soundOn = true;     // ZONEDIAL_AUDIO=off turns sound off
  std::string recordPath;  // ZONEDIAL_AUDIO_FILE: also write what is played to this WAV file
};

AudioSettings audioSettingsFromEnvironment();

std::unique_ptr<ToneDevice> makeToneDevice(bool realTime, const AudioSettings& settings);
// The same with the settings taken from the environment.
std::unique_ptr<ToneDevice> makeToneDevice(bool realTime);

}  // namespace zonedial::platform
