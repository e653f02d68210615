/*
 * Reads the sound settings from the environment and builds the matching tone device; the overload
 * without settings reads them at the time of the call.
 */
#include "platform/sound/make_tone_device.h"

#include <cstdlib>
#include <string_view>

#include "platform/sound/sdl_tone_device.h"
#include "platform/sound/virtual_tone_device.h"

namespace zonedial::platform {
namespace {

std::string environment(const char* name) {
  // getenv gives null for an unset name, from which no string may be built, so unset and empty
  // come out alike.
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool meansOff(std::string_view value) {
  return value == "off" || value == "OFF" || value == "Off" || value == "0";
}

}  // namespace

AudioSettings audioSettingsFromEnvironment() {
  return {.soundOn = !meansOff(environment("ZONEDIAL_AUDIO")),
          .recordPath = environment("ZONEDIAL_AUDIO_FILE")};
}

std::unique_ptr<ToneDevice> makeToneDevice(bool realTime, const AudioSettings& settings) {
  if (!realTime) return std::make_unique<VirtualToneDevice>(settings.recordPath);
  return std::make_unique<SdlToneDevice>(settings.soundOn, settings.recordPath);
}

std::unique_ptr<ToneDevice> makeToneDevice(bool realTime) {
  return makeToneDevice(realTime, audioSettingsFromEnvironment());
}

}  // namespace zonedial::platform
