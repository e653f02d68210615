// For tests only (WindowOptions::frameLogDir): what the window shows, so a
// test can read the window's pixels back from the display and compare them
// with the video memory rendered by the frame code. Before each drawing the
// file DIR/shown says "busy", after it the drawn screen and blink phase; a
// reader that sees the same finished record before and after reading the
// pixels knows they show exactly that record. Each write replaces the file
// at once (a rename), so a reader never sees half of one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/common/frame_render.h"

namespace zonedial::platform {

struct FrameRecord {
  long sequence = 0;
  bool busy = false;
  BlinkPhase phase;
  std::string cue;  // the last cue the console gave, as "pause=2001", "input"...
  VideoMemory screen;
};

std::string encodeFrameRecord(const FrameRecord& record);
// Nothing for bytes that are not a whole record.
std::unique_ptr<FrameRecord> decodeFrameRecord(std::string_view bytes);

class WindowFrameLog {
 public:
  explicit WindowFrameLog(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void drawing();
  void drawn(const VideoMemory& screen, BlinkPhase phase, const std::string& cue);

 private:
  void write(const FrameRecord& record);

  std::filesystem::path dir_;
  long sequence_ = 0;
};

}  // namespace zonedial::platform
