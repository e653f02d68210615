/*
 * Schedules tones on the page and keeps their end times on Clock, so progress is known without
 * asking the page. Playing and beeping share one path that appends to the queue, and the progress
 * queries drop finished tones before they read it.
 */
#include "frontends/web/browser/web_tone_device.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/sound/square_wave.h"

namespace zonedial::platform {
namespace {

// A tone `delay` seconds from now on the page's audio clock; a frequency of
// zero schedules nothing (a silence only takes its time).
EM_JS(void, zdScheduleTone, (double frequency, double delay, double seconds),
      { Module.zdPage.scheduleTone(frequency, delay, seconds); });

EM_JS(void, zdStopTones, (), { Module.zdPage.stopTones(); });

}  // namespace

void WebToneDevice::queue(const Tone& tone, int entries) {
  const Clock::time_point now = Clock::now();
  forgetFinished(now);
  // With 0.3 s still queued the delay is 0.3; once the queue's end has passed, now wins and the
  // delay is 0.
  const Clock::time_point start = std::max(queueEnd_, now);
  const double delay = std::chrono::duration<double>(start - now).count();
  if (tone.frequencyHz > 0) zdScheduleTone(tone.frequencyHz, delay, tone.soundSeconds);
  const auto length = std::chrono::duration<double>(tone.soundSeconds + tone.quietSeconds);
  queueEnd_ = start + std::chrono::duration_cast<Clock::duration>(length);
  queued_.push_back({queueEnd_, entries});
}

void WebToneDevice::play(const Tone& tone) {
  queue(tone, tone.frequencyHz > 0 ? 2 : 1);
}

void WebToneDevice::beep() {
  // Adds no entries to the count, but its time still holds back later tones.
  queue(kBeepTone, 0);
}

// Each tone starts no earlier than the one before it ends, so finished ones gather at the front.
void WebToneDevice::forgetFinished(Clock::time_point now) const {
  while (!queued_.empty() && queued_.front().end <= now) queued_.pop_front();
}

int WebToneDevice::queuedEntries() const {
  forgetFinished(Clock::now());
  int entries = 0;
  for (const auto& q : queued_) entries += q.entries;
  return entries;
}

std::chrono::nanoseconds WebToneDevice::untilNextEnds() const {
  const Clock::time_point now = Clock::now();
  forgetFinished(now);
  if (queued_.empty()) return {};
  return std::chrono::duration_cast<std::chrono::nanoseconds>(queued_.front().end - now);
}

void WebToneDevice::stop() {
  queued_.clear();
  // Without this the next tone would wait for the end of the tones just dropped.
  queueEnd_ = {};
  zdStopTones();
}

}  // namespace zonedial::platform
