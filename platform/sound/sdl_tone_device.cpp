/*
 * Turns tones into samples on a shared timeline of sample positions and works out playback
 * progress from what the output still has pending. Playing and beeping both go through queue(),
 * which renders, hands the samples to the output and the recording, and notes where the tone ends.
 * The queries compare those ends with playedSamples(). The output is opened by the first tone, and
 * stop() winds the timeline back to where playback stood.
 */
#include "platform/sound/sdl_tone_device.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/sdl/sdl_module.h"

namespace zonedial::platform {
namespace {

// The old player's queue counted a note as two entries and a silence as one.
int entriesOf(const Tone& tone) {
  return tone.frequencyHz > 0 ? 2 : 1;
}

std::unique_ptr<WavWriter> openRecording(const std::string& path, int sampleRate) {
  if (path.empty()) return nullptr;
  try {
    return std::make_unique<WavWriter>(path, sampleRate);
  } catch (const std::system_error&) {
    return nullptr;  // sound never stops the program
  }
}

// The SDL audio device, through the SDL module; when that cannot be loaded,
// silence, and `note` says why.
std::unique_ptr<AudioOutput> openThroughModule(std::string& note) {
  const SdlModule module = loadSdlModule();
  if (module.table != nullptr) return module.table->openAudio(kSampleRate);
  note = executableName() + ": no sound: " + module.problem + "\n";
  return nullptr;
}

}  // namespace

// The lambda may capture `this` because it runs only from output(), at the first tone, when
// silenceNote_ has long been constructed.
SdlToneDevice::SdlToneDevice(bool soundOn, const std::string& recordPath)
    : SdlToneDevice(soundOn ? OutputOpener([this] { return openThroughModule(silenceNote_); })
                            : OutputOpener([] { return std::unique_ptr<AudioOutput>(); }),
                    recordPath) {}

SdlToneDevice::SdlToneDevice(OutputOpener openOutput, const std::string& recordPath)
    : openOutput_(std::move(openOutput)), recording_(openRecording(recordPath, kSampleRate)) {}

SdlToneDevice::~SdlToneDevice() {
  if (output_ && recording_) recording_->dropLast(output_->pendingSamples());
  // Only now: the front-end that drew on the terminal is gone before this.
  if (!silenceNote_.empty()) std::fputs(silenceNote_.c_str(), stderr);
}

AudioOutput& SdlToneDevice::output() {
  if (!output_) {
    output_ = openOutput_();
    if (!output_) output_ = std::make_unique<ClockOnlyOutput>(kSampleRate);
  }
  return *output_;
}

std::uint64_t SdlToneDevice::playedSamples() const {
  if (!output_) return queuedEnd_;
  const std::uint64_t pending = output_->pendingSamples();
  // With 44100 samples queued and 11025 pending, 33075 have played. The cap keeps the unsigned
  // subtraction from wrapping if the output reports more than was queued.
  return queuedEnd_ - std::min(pending, queuedEnd_);
}

void SdlToneDevice::forgetFinished() {
  const std::uint64_t played = playedSamples();
  while (!queued_.empty() && queued_.front().end <= played) queued_.pop_front();
}

void SdlToneDevice::queue(const Tone& tone, int entries) {
  const auto samples = wave_.render(tone);
  // Must come before the output gets the new samples: until queuedEnd_ grows too, they would count
  // as pending and make playback look further behind.
  forgetFinished();
  output().queue(samples);
  if (recording_) recording_->append(samples);
  queuedEnd_ += samples.size();
  queued_.push_back({.end = queuedEnd_, .entries = entries});
}

void SdlToneDevice::play(const Tone& tone) {
  queue(tone, entriesOf(tone));
}

void SdlToneDevice::beep() {
  queue(kBeepTone, 0);
}

int SdlToneDevice::queuedEntries() const {
  const std::uint64_t played = playedSamples();
  int entries = 0;
  for (const auto& tone : queued_) {
    // Finished tones can linger here until the next queue(), so they are skipped.
    if (tone.end > played) entries += tone.entries;
  }
  return entries;
}

std::chrono::nanoseconds SdlToneDevice::untilNextEnds() const {
  const std::uint64_t played = playedSamples();
  // Ends are in ascending order, so the first one past the played position belongs to the tone now
  // sounding; 11025 samples left give 0.25 s. A beep counts here, despite its zero entries.
  for (const auto& tone : queued_) {
    if (tone.end > played) {
      const auto seconds = static_cast<double>(tone.end - played) / wave_.sampleRate();
      return std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::duration<double>(seconds));
    }
  }
  return {};
}

void SdlToneDevice::stop() {
  if (!output_) return;
  // Read before clear(), which would leave nothing to measure.
  const std::uint64_t pending = std::min(output_->pendingSamples(), queuedEnd_);
  output_->clear();
  if (recording_) recording_->dropLast(pending);
  // Later tones get their ends counted from this point, keeping queuedEnd_ in step with the
  // emptied output.
  queuedEnd_ -= pending;
  queued_.clear();
}

}  // namespace zonedial::platform
