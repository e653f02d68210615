// Any music text parses without fault into tones of sensible lengths, and
// the settings stay within their ranges for the next call.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/parse/music_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zonedial;
  MusicSettings settings;
  const MusicParse parse =
      parseMusic(std::string_view(reinterpret_cast<const char*>(data), size), settings);
  for (const platform::Tone& tone : parse.tones) {
    const double length = tone.soundSeconds + tone.quietSeconds;
    if (!std::isfinite(tone.frequencyHz) || tone.frequencyHz < 0) __builtin_trap();
    if (!(length > 0 && length < 1000)) __builtin_trap();
  }
  if (settings.tempo < 32 || settings.tempo > 255 || settings.octave < 0 || settings.octave > 6 ||
      settings.length < 1 || settings.length > 64) {
    __builtin_trap();
  }
  return 0;
}
