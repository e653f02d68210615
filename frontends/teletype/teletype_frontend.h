// The teletype front-end: the program as plain UTF-8 lines on standard
// output, in the order it writes them, and its input a line at a time from
// standard input, for screen readers, braille displays, dumb terminals and
// pipes. The terminal stays in its cooked mode, so its own line editing and
// echo work; no escape sequence, colour or cursor movement is ever written.
//
//   - What is written follows LinePrinter's rules (line_printer.h); the
//     pictures and block letters are the words the screens give for them.
//   - A prompt is written on its line and reads one line; a wait for any key
//     writes "(press Enter)" and takes one whole line as its key. Lines
//     typed meanwhile wait for the next prompt, as typed-ahead keys do.
//   - When the input is not the terminal of the output (a pipe), the line
//     read is written after its prompt, so the output reads as a session.
//   - Ctrl-C and Ctrl-\ (SIGINT and SIGQUIT from the terminal) are
//     Ctrl-Break; the end of input ends the program as Ctrl-Break does.
//     Every other signal that would end the process (those two sent by a
//     program too) is reported by wait() as WaitResult::terminatingSignal
//     (see teletype_signals.h); so only one may live at a time.
//   - Once the output cannot be written (the reader has gone, a full
//     device), or the reader of a pipe leaves while it waits, nothing more
//     is written, and every wait returns at once with WaitResult::outputError.
//   - The tone device is the one given; the first note of a tune writes the
//     line "(a short tune plays)", and the line editor's beep is the bell.
//   - The shell runs on this terminal as the system runs a program, in
//     cooked mode; from a pipe it is given the input a line at a time.
// The descriptors and the tone device belong to the caller and must outlive
// this object.
#pragma once

#include <memory>
#include <string>

#include "frontends/common/line_printer.h"
#include "frontends/teletype/teletype_signals.h"
#include "platform/codes/key_decoder.h"
#include "platform/frontend.h"
#include "platform/process/full_write.h"

namespace zonedial::platform {

class TeletypeFrontend final : public Frontend {
 public:
  TeletypeFrontend(int inputFd, int outputFd, ToneDevice& tones);
  ~TeletypeFrontend() override;
  TeletypeFrontend(const TeletypeFrontend&) = delete;
  TeletypeFrontend& operator=(const TeletypeFrontend&) = delete;

  void present(const VideoMemory& screen, ScreenCue cue) override;
  WaitResult wait(KeyQueue& keys, std::optional<Clock::time_point> deadline,
                  int watchFd = -1) override;
  bool realTime() const override { return true; }
  // True when input and output are both terminals (the error report waits then).
  bool interactive() const override { return interactive_; }
  ToneDevice& toneDevice() override;
  std::string takeUnreadInput() override;
  void follow(const OutputStep& step) override;
  bool followsOutput() const override { return true; }
  std::optional<OwnTerminalRun> runOnOwnTerminal(const std::vector<std::string>& argv) override;

  // Writes the bytes to the output (the tone device's notes and bell come here).
  void write(const std::string& bytes);
  LinePrinter& printer() { return printer_; }

 private:
  enum class Want { nothing, line, key };
  class Tones;

  struct TypedLine {
    std::string bytes;     // without its line end
    bool complete = true;  // false: the input ended in the middle of it
  };
  std::optional<TypedLine> takeLine();
  void deliver(KeyQueue& keys, const TypedLine& line);
  void readInput();
  void feedChild(class OwnTerminalChild& child);

  int inputFd_;
  ProgramOutput output_;
  bool interactive_;
  bool selfEcho_;
  std::unique_ptr<Tones> tones_;
  TeletypeSignals signals_;
  LinePrinter printer_;
  std::string input_;  // bytes read and not yet given as keys
  bool inputEnded_ = false;
  Want want_ = Want::nothing;
};

}  // namespace zonedial::platform
