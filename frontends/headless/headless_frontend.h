// The headless front-end: no terminal and no clock, for tests and scripts.
// Keys come from a file descriptor (standard input) as UTF-8 with xterm key
// sequences, taken as they arrive and all queued as typed ahead; the screen
// goes to another descriptor (standard output) as text snapshots, one for
// every cue but refresh, each written whole and at once so a reader sees it
// while the program runs:
//
//   === <n> <event> mode=<0|8> cursor=<row>,<column>
//   25 rows of the cells as UTF-8, trailing blanks removed (in mode 8 only
//   the cells that hold text show their character)
//   with attributes: 25 rows of 160 characters, per cell the foreground as
//   a base-32 digit (0-9, a-v) and the background as a hex digit
//
// In mode 8 with a snapshot directory, snapshot <n> is also DIR/<n>.png.
// Time does not pass: counted pauses take no time, and a wait with a
// deadline returns at once unless it watches a descriptor. The descriptors
// and the tone device belong to the caller and must outlive this object.
// While it lives, the terminating signals (termination_signals.h) are caught
// and reported by wait() as WaitResult::terminatingSignal; so only one may
// live at a time. Once a snapshot cannot be written (the reader has gone, a
// full device), or the reader of a pipe leaves while it waits, none is
// written any more, and every wait returns at once with
// WaitResult::outputError.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/codes/key_decoder.h"
#include "platform/frontend.h"
#include "platform/process/full_write.h"
#include "platform/signals/termination_signals.h"

namespace zonedial::platform {

// How the snapshots are written, handed in by whoever builds the front-end
// (it reads no variable of its own).
struct HeadlessOptions {
  bool attributes = false;            // add the colour rows to every snapshot
  std::filesystem::path snapshotDir;  // empty: no PNG files
};

// The text of snapshot `number` (header, 25 rows, the attribute rows when asked).
std::string formatSnapshot(const VideoMemory& screen, int number, ScreenCue cue, bool attributes);

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(int inputFd, int outputFd, ToneDevice& tones, HeadlessOptions options);
  ~HeadlessFrontend() override;
  HeadlessFrontend(const HeadlessFrontend&) = delete;
  HeadlessFrontend& operator=(const HeadlessFrontend&) = delete;

  void present(const VideoMemory& screen, ScreenCue cue) override;

  // Takes the input already there, then: with a watched descriptor, waits in
  // real time until a new key is queued, the descriptor is readable or the
  // deadline passes (no deadline: no limit); with a deadline and nothing
  // watched, returns at once; with neither, blocks until a new key is queued
  // or the input ends. A key sequence cut off at the end of what has arrived
  // is given 50 ms to be completed before its bytes count as typed.
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;

  bool realTime() const override { return false; }
  bool interactive() const override { return false; }
  ToneDevice& toneDevice() override { return tones_; }
  std::string takeUnreadInput() override { return decoder_.takeHeld(); }

  // Snapshots written so far.
  int snapshots() const { return snapshots_; }

 private:
  void takeAvailable(KeyQueue& keys);
  void readSome(KeyQueue& keys);
  bool inputReadable(int timeoutMs) const;
  WaitResult waitWatching(KeyQueue& keys, std::size_t before,
                          std::optional<Clock::time_point> deadline, int watchFd);
  WaitResult result(bool watchReady = false);
  void writePicture(const VideoMemory& screen);

  int inputFd_;
  ProgramOutput output_;
  ToneDevice& tones_;
  HeadlessOptions options_;
  KeyDecoder decoder_;
  std::unique_ptr<TerminationSignals> signals_;
  bool inputEnded_ = false;
  bool pictureFailureReported_ = false;
  int snapshots_ = 0;
};

}  // namespace zonedial::platform
