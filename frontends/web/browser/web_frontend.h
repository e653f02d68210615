// The web page's front-end: the screen drawn by the window's frame code on
// the page's canvas (640x400; the page scales it by whole numbers), keys from
// the page's keydown events mapped as the window maps them (dom_keys.h), and
// waits that give the browser its turn through Asyncify: a wait ends on a
// key or a timer, never by polling. Nothing is drawn while nothing changes
// (only the blink toggles redraw, and only a screen that blinks).
//
// For a screen reader the page is also given the teletype's lines of what
// the program writes (frontends/common/line_printer.h, pictures in words, "(a
// short tune plays)" at a tune), each time the program waits, and the words
// of the screen shown since its last clear, which label the canvas.
//
// The page calls zdKeyDown (exported) from its keydown handler, so at most
// one WebFrontend may exist at a time; it registers itself while it lives.
#pragma once

#include <memory>

#include "platform/frontend.h"

namespace zonedial::platform {

class WebFrontend final : public Frontend {
 public:
  // `tones` must outlive this.
  explicit WebFrontend(ToneDevice& tones);
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  void present(const VideoMemory& screen, ScreenCue cue) override;
  void follow(const OutputStep& step) override;
  bool followsOutput() const override { return true; }  // the live log reads the text as written
  // No child program runs in a page, so `watchFd` is never watched.
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;
  bool realTime() const override { return true; }
  bool interactive() const override { return true; }
  ToneDevice& toneDevice() override;

  // For the page's keydown handler: the keys of one event, queued until the
  // program waits. Returns a bit set: 1 the page keeps the browser from
  // acting on the key, 2 the page switches full screen, 4 the page copies
  // the screen's text.
  int keyDown(const char* key, const char* code, int modifierBits);

  // Pasted or inserted text, typed as the window types a paste.
  void paste(const char* utf8);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial::platform
