/*
 * Drops terminal replies from a batch of input events so that they are not taken for keys.
 * filter() tries replyAt() at each ESC, skips the matched length and keeps everything else in
 * order. The attributes reply ends the search, and events after it pass unchanged.
 */
#include "frontends/terminal/late_replies.h"

#include <cstddef>

namespace zonedial::platform {
namespace {

constexpr uint32_t kEsc = 0x1B;

bool isChar(const InputEvent& event, uint32_t c) {
  return !event.functionKey && event.code == c;
}

bool isParameter(const InputEvent& event) {
  return !event.functionKey && ((event.code >= '0' && event.code <= '9') || event.code == ';');
}

struct Match {
  std::size_t length = 0;  // 0: no reply here
  bool attributes = false;
};

// The reply starting at events[at] (an ESC), if one is complete there.
Match replyAt(const std::vector<InputEvent>& events, std::size_t at) {
  const std::size_t size = events.size();
  if (at + 2 >= size) return {};
  if (isChar(events[at + 1], '_')) {
    if (!isChar(events[at + 2], 'G')) return {};
    for (std::size_t i = at + 3; i + 1 < size; ++i) {
      if (events[i].functionKey) return {};
      if (isChar(events[i], kEsc)) {
        if (isChar(events[i + 1], '\\')) return {i + 2 - at, false};
        return {};
      }
    }
    return {};
  }
  if (!isChar(events[at + 1], '[')) return {};
  std::size_t i = at + 2;
  const bool privateMark = isChar(events[i], '?');
  if (privateMark) ++i;
  const std::size_t parameters = i;
  while (i < size && isParameter(events[i])) ++i;
  // The final letter is not in this batch, so nothing matches and the events stay as keys.
  if (i == size) return {};
  if (privateMark && isChar(events[i], 'c')) return {i + 1 - at, true};
  // A bare ESC [ t has no parameter and is kept; ESC [ 4 t gives length 4.
  if (!privateMark && i > parameters && isChar(events[i], 't')) return {i + 1 - at, false};
  return {};
}

}  // namespace

std::vector<InputEvent> LateReplyFilter::filter(const std::vector<InputEvent>& events) {
  if (!expecting_) return events;
  std::vector<InputEvent> kept;
  kept.reserve(events.size());
  std::size_t at = 0;
  while (at < events.size()) {
    // Tested again because a match earlier in this batch may have cleared it.
    if (expecting_ && isChar(events[at], kEsc)) {
      const Match match = replyAt(events, at);
      if (match.length > 0) {
        at += match.length;
        if (match.attributes) expecting_ = false;
        continue;
      }
    }
    kept.push_back(events[at++]);
  }
  return kept;
}

}  // namespace zonedial::platform
