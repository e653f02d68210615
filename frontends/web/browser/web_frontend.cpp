#include "frontends/web/browser/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <vector>

#include "frontends/common/announced_tones.h"
#include "frontends/common/frame_render.h"
#include "frontends/common/line_printer.h"
#include "frontends/common/screen_text.h"
#include "frontends/web/dom_keys.h"
#include "platform/codes/paste_keys.h"

namespace zonedial::platform {
namespace {

// The cursor and blinking text toggle as often as in the window.
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(270);

WebFrontend* activeFrontend = nullptr;

// Where the page writes a keydown's key and code, NUL-terminated one after the other.
std::array<char, 128> keyText{};
// Where the page writes pasted text (its first line is all that is typed).
std::array<char, 4096> pasteText{};
// The text of the screen last shown, for the page's copy; it outlives the
// program, so the ended page can still copy it.
std::string shownText;

// 0x00RRGGBB words to the canvas's RGBA bytes, put in one call; the page
// keeps the picture of each blink phase (0 off, 1 on) until the next one.
EM_JS(void, zdShowFrame, (const uint32_t* frame, int width, int height, int phase), {
  Module.zdPage.showFrame(HEAPU32.subarray(frame >> 2, (frame >> 2) + width * height), width,
                          height, phase);
});

EM_JS(void, zdShowKeptFrame, (int phase), { Module.zdPage.showKept(phase); });

// New lines (the partial last one included) for the page's log, and the
// words of the screen shown.
EM_JS(void, zdSay, (const char* lines, const char* screenWords),
      { Module.zdPage.say(UTF8ToString(lines), UTF8ToString(screenWords)); });

// Resolves on the next key, or after `ms` milliseconds when `ms` >= 0.
EM_ASYNC_JS(void, zdWaitForEvent, (int ms), {
  Module.zdPage.waiting = true;
  await new Promise(function(resolve) {
    var timer = 0;
    var done = function() {
      clearTimeout(timer);
      Module.zdPage.wake = null;
      resolve();
    };
    Module.zdPage.wake = done;
    if (ms >= 0) timer = setTimeout(done, ms);
  });
  Module.zdPage.waiting = false;
});

bool sameScreen(const VideoMemory& a, const VideoMemory& b) {
  return a.mode == b.mode && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
         a.cursorVisible == b.cursorVisible && a.cells == b.cells && a.pixels == b.pixels;
}

int millisecondsUntil(Clock::time_point then, Clock::time_point now) {
  if (then <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now);
  return static_cast<int>(left.count());
}

}  // namespace

struct WebFrontend::Impl {
  // The teletype's line at the first note of a tune.
  explicit Impl(ToneDevice& t)
      : tones(t, [this] { unsaid += printer.note(kTunePlays); }), frame(kFramePixels) {}

  void draw() {
    const int at = phase.on ? 1 : 0;
    if (kept[at]) {
      zdShowKeptFrame(at);
      return;
    }
    renderScreen(shown, phase, frame);
    zdShowFrame(frame.data(), kFrameWidth, kFrameHeight, at);
    kept[at] = true;
  }

  void toggleBlink(Clock::time_point now) {
    phase.on = !phase.on;
    nextToggle = std::max(nextToggle + kBlinkHalfPeriod, now);
    if (haveScreen && screenBlinks(shown)) draw();
  }

  // What the cue adds to the lines: the prompt's line goes out whole, a
  // pause or a wait for a key shows what is pending, the end finishes.
  void cueLines(ScreenEvent event) {
    switch (event) {
      case ScreenEvent::refresh:
        return;
      case ScreenEvent::input:
        unsaid += printer.promptForLine();
        return;
      case ScreenEvent::end:
        unsaid += printer.finish();
        return;
      case ScreenEvent::key:
      case ScreenEvent::pause:
      case ScreenEvent::child:
        unsaid += printer.flush();
        return;
    }
  }

  // The new lines to the page; the screen's words are those since its clear.
  void say() {
    screenWords += unsaid;
    zdSay(unsaid.c_str(), screenWords.c_str());
    unsaid.clear();
  }

  LinePrinter printer;
  std::string unsaid;       // lines not yet given to the page
  std::string screenWords;  // the lines of the screen shown, since its clear
  AnnouncedTones tones;
  std::vector<uint32_t> frame;
  VideoMemory shown;
  bool haveScreen = false;
  std::array<bool, 2> kept{};  // the page holds the picture of `shown` in that phase
  BlinkPhase phase;
  Clock::time_point nextToggle = Clock::now() + kBlinkHalfPeriod;
  KeyQueue typed;  // keys from the page, not yet taken by a wait
};

WebFrontend::WebFrontend(ToneDevice& tones) : impl_(std::make_unique<Impl>(tones)) {
  activeFrontend = this;
}

WebFrontend::~WebFrontend() {
  if (activeFrontend == this) activeFrontend = nullptr;
}

void WebFrontend::present(const VideoMemory& screen, ScreenCue cue) {
  Impl& d = *impl_;
  if (cue.event != ScreenEvent::refresh) {
    d.cueLines(cue.event);
    d.say();
  }
  if (d.haveScreen && sameScreen(d.shown, screen)) return;
  d.shown = screen;
  d.haveScreen = true;
  d.kept = {};
  shownText = screenText(screen);
  d.draw();
}

void WebFrontend::follow(const OutputStep& step) {
  Impl& d = *impl_;
  d.tones.outputMade();
  d.unsaid += d.printer.follow(step);
  // The screen that goes keeps its last line; the new one starts empty.
  if (step.kind == OutputStep::Kind::clear) {
    d.say();
    d.screenWords.clear();
  }
}

WaitResult WebFrontend::wait(KeyQueue& keys, std::optional<Clock::time_point> deadline, int) {
  Impl& d = *impl_;
  for (;;) {
    if (!d.typed.empty()) {
      keys.insert(keys.end(), d.typed.begin(), d.typed.end());
      d.typed.clear();
      return {};
    }
    Clock::time_point now = Clock::now();
    if (deadline && now >= *deadline) return {};
    if (now >= d.nextToggle) d.toggleBlink(now);
    now = Clock::now();
    int timeout = -1;
    if (d.haveScreen && screenBlinks(d.shown)) timeout = millisecondsUntil(d.nextToggle, now);
    if (deadline) {
      const int left = millisecondsUntil(*deadline, now);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    zdWaitForEvent(timeout);
  }
}

ToneDevice& WebFrontend::toneDevice() {
  return impl_->tones;
}

int WebFrontend::keyDown(const char* key, const char* code, int modifierBits) {
  const DomKeyResult result = domKeyDown(
      {key, code, (modifierBits & 1) != 0, (modifierBits & 2) != 0, (modifierBits & 4) != 0});
  impl_->typed.insert(impl_->typed.end(), result.keys.begin(), result.keys.end());
  return (result.handled ? 1 : 0) | (result.fullScreen ? 2 : 0) | (result.copy ? 4 : 0);
}

void WebFrontend::paste(const char* utf8) {
  const KeyQueue typed = pasteKeys(utf8);
  impl_->typed.insert(impl_->typed.end(), typed.begin(), typed.end());
}

}  // namespace zonedial::platform

extern "C" {

// The buffer the page writes a keydown's key and code into.
EMSCRIPTEN_KEEPALIVE char* zdKeyText() {
  return zonedial::platform::keyText.data();
}

// One keydown, its key and code already in zdKeyText(); modifier bits 1 Ctrl,
// 2 Alt, 4 Shift. Returns WebFrontend::keyDown's bits, 0 when no program runs.
EMSCRIPTEN_KEEPALIVE int zdKeyDown(int modifierBits) {
  auto* frontend = zonedial::platform::activeFrontend;
  if (frontend == nullptr) return 0;
  const char* key = zonedial::platform::keyText.data();
  const char* code = key + std::char_traits<char>::length(key) + 1;
  return frontend->keyDown(key, code, modifierBits);
}

// The buffer the page writes pasted text into, and its size.
EMSCRIPTEN_KEEPALIVE char* zdPasteText() {
  return zonedial::platform::pasteText.data();
}

EMSCRIPTEN_KEEPALIVE int zdPasteTextSize() {
  return static_cast<int>(zonedial::platform::pasteText.size());
}

// Types the text in zdPasteText() as a paste; nothing when no program runs.
EMSCRIPTEN_KEEPALIVE void zdPaste() {
  auto* frontend = zonedial::platform::activeFrontend;
  if (frontend != nullptr) frontend->paste(zonedial::platform::pasteText.data());
}

// The text of the screen last shown, 25 lines in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* zdScreenText() {
  return zonedial::platform::shownText.c_str();
}
}
