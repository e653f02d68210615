/*
 * Renders each tone and appends it to the recording; without one, play does nothing at all, so the
 * wave's clock stands still.
 */
#include "platform/sound/virtual_tone_device.h"

#include <system_error>

namespace zonedial::platform {

VirtualToneDevice::VirtualToneDevice(const std::string& recordPath) {
  if (recordPath.empty()) return;
  try {
    recording_ = std::make_unique<WavWriter>(recordPath, wave_.sampleRate());
  } catch (const std::system_error&) {
    recording_.reset();
  }
}

void VirtualToneDevice::play(const Tone& tone) {
  if (recording_) recording_->append(wave_.render(tone));
}

}  // namespace zonedial::platform
