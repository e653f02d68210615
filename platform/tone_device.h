// The tone speaker: plays queued tones one after another in the background,
// on its own clock. The console's music player turns music text into Tones.
#pragma once

#include <chrono>

namespace zonedial::platform {

struct Tone {
  double frequencyHz = 0;   // 0: a silence
  double soundSeconds = 0;  // sounding part (the whole length for a silence)
  double quietSeconds = 0;  // silent tail after the sounding part (articulation)
  bool operator==(const Tone&) const = default;
};

class ToneDevice {
 public:
  virtual ~ToneDevice() = default;
  // Appends the tone to what is still playing; never waits.
  virtual void play(const Tone& tone) = 0;
  // Tones queued or sounding that have not finished, counted as the old player
  // counted them: a note takes two entries, a silence one.
  virtual int queuedEntries() const = 0;
  // How long until the tone now sounding ends (zero when idle).
  virtual std::chrono::nanoseconds untilNextEnds() const = 0;
  // Silence at once; the queue is emptied.
  virtual void stop() = 0;
  // The line editor's beep when the entry is full.
  virtual void beep() = 0;
};

}  // namespace zonedial::platform
