/*
 * Turns the state of a drawing into a record, one text line followed by the raw screen bytes
 * unless it is busy, and reads such a record back. drawing() comes first: it advances the sequence
 * number and writes a busy record, and drawn() then writes the screen under that same number.
 * Calling drawn() again without drawing() replaces the record but keeps its number.
 */
#include "frontends/window/window_frame_log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zonedial::platform {
namespace {

constexpr std::string_view kMagic = "zonedial-window-frame";
// Four bytes of mode and cursor, four for each cell, one for each pixel. screenBytes and
// readScreen must keep to this layout together, since the decoder accepts no other size.
constexpr size_t kScreenBytes = 4 + kRows * kColumns * 4 + kPixelWidth * kPixelHeight;

std::string screenBytes(const VideoMemory& screen) {
  std::string bytes;
  bytes.reserve(kScreenBytes);
  bytes += static_cast<char>(screen.mode);
  bytes += static_cast<char>(screen.cursorRow);
  bytes += static_cast<char>(screen.cursorColumn);
  bytes += static_cast<char>(screen.cursorVisible ? 1 : 0);
  for (const Cell& cell : screen.cells) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.foreground);
    bytes += static_cast<char>(cell.background);
    bytes += static_cast<char>(cell.text ? 1 : 0);
  }
  bytes.append(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size());
  return bytes;
}

// Checks no bounds, so the caller must first see that there are kScreenBytes bytes. Cell 1, for
// example, starts at 4 + 4 * 1 = 8.
void readScreen(std::string_view bytes, VideoMemory& screen) {
  auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  screen.mode = byte(0);
  screen.cursorRow = byte(1);
  screen.cursorColumn = byte(2);
  screen.cursorVisible = byte(3) != 0;
  for (size_t i = 0; i < screen.cells.size(); ++i) {
    const size_t at = 4 + 4 * i;
    screen.cells[i] = Cell{byte(at), byte(at + 1), byte(at + 2), byte(at + 3) != 0};
  }
  const size_t pixels = 4 + 4 * screen.cells.size();
  for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = byte(pixels + i);
}

}  // namespace

std::string encodeFrameRecord(const FrameRecord& record) {
  std::ostringstream head;
  head << kMagic << ' ' << record.sequence << ' ' << (record.busy ? "busy" : "shown")
       << " phase=" << (record.phase.on ? "on" : "off") << " cue=" << record.cue << '\n';
  if (record.busy) return head.str();
  return head.str() + screenBytes(record.screen);
}

std::unique_ptr<FrameRecord> decodeFrameRecord(std::string_view bytes) {
  const size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return nullptr;
  std::istringstream head{std::string(bytes.substr(0, end))};
  std::string magic;
  std::string state;
  std::string phase;
  std::string cue;
  auto record = std::make_unique<FrameRecord>();
  if (!(head >> magic >> record->sequence >> state >> phase >> cue) || magic != kMagic) {
    return nullptr;
  }
  record->busy = state == "busy";
  record->phase.on = phase == "phase=on";
  // Cuts at the first equals sign only, so "cue=pause=2001" gives "pause=2001".
  record->cue = cue.substr(cue.find('=') + 1);
  const std::string_view rest = bytes.substr(end + 1);
  // A busy record ends with its line; bytes after it make it invalid.
  if (record->busy) return rest.empty() ? std::move(record) : nullptr;
  if (rest.size() != kScreenBytes) return nullptr;
  readScreen(rest, record->screen);
  return record;
}

void WindowFrameLog::drawing() {
  FrameRecord record;
  record.sequence = ++sequence_;
  record.busy = true;
  write(record);
}

void WindowFrameLog::drawn(const VideoMemory& screen, BlinkPhase phase, const std::string& cue) {
  auto record = std::make_unique<FrameRecord>();
  record->sequence = sequence_;
  record->phase = phase;
  record->cue = cue.empty() ? "none" : cue;
  record->screen = screen;
  write(*record);
}

void WindowFrameLog::write(const FrameRecord& record) {
  const std::filesystem::path file = dir_ / "shown";
  const std::filesystem::path temporary = dir_ / "shown.new";
  {
    // The inner block closes the stream, and so flushes it, before the rename; otherwise the file
    // could take its final name with its end still unwritten.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << encodeFrameRecord(record);
  }
  std::rename(temporary.c_str(), file.c_str());
}

}  // namespace zonedial::platform
