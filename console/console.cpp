#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "console/errors.h"
#include "console/line_editor.h"
#include "console/parse/data_item.h"
#include "console/parse/music_text.h"
#include "console/parse/number_format.h"
#include "console/parse/prompt_item.h"
#include "console/shell.h"
#include "console/text_screen.h"
#include "platform/codes/key_bytes.h"
#include "platform/raster/raster.h"

namespace zonedial {

using platform::Clock;
using platform::Key;
using platform::ScreenEvent;

namespace {

constexpr int kMusicQueueEntries = 38;
constexpr auto kPollWait = std::chrono::milliseconds(15);
// How long operations may run without a look at the front-end: a signal, a
// hang-up or Ctrl-Break is seen within this, however busy the program is.
constexpr auto kLookInterval = std::chrono::milliseconds(100);
// The same where time does not pass (headless), counted in operations.
constexpr long kOperationsPerLook = 4096;

int entriesOf(const platform::Tone& tone) {
  return tone.frequencyHz > 0 ? 2 : 1;
}

bool hasExtension(std::string_view name) {
  const auto slash = name.find_last_of("\\/");
  const auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return base.find('.') != std::string_view::npos;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

ProgramEnd endWith(ProgramEnd::Reason reason, int exitStatus, std::string stderrCopy = {}) {
  ProgramEnd end;
  end.reason = reason;
  end.exitStatus = exitStatus;
  end.stderrCopy = std::move(stderrCopy);
  return end;
}

std::string hex4(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFFu);
  return buffer;
}

}  // namespace

struct Console::Impl {
  Impl(platform::Frontend& f, platform::FileSystem& fs, ConsoleSettings s)
      : frontend(f),
        fileSystem(fs),
        files(fs),
        settings(std::move(s)),
        text(screen, f.followsOutput() ? &f : nullptr),
        data({}) {}

  platform::Frontend& frontend;
  platform::FileSystem& fileSystem;
  FileTable files;
  ConsoleSettings settings;
  platform::VideoMemory screen;
  TextScreen text;
  platform::KeyQueue keys;
  DataReader data;
  MusicSettings music;
  bool outputSinceKeyCue = true;
  long operations = 0;  // console calls so far: the report's step number
  Clock::time_point nextLook = Clock::now() + kLookInterval;
  long sinceLook = 0;  // operations since the last look, where time does not pass

  // The error trap.
  std::function<void()> handler;
  bool handling = false;
  bool resumed = false;
  int16_t errorNumber = 0;

  // --- the trap -------------------------------------------------------------

  // Whether the user can cure a missing file in the handler's notepad: a
  // message or settings file can be written there, a program cannot.
  enum class NotFound { curable, persistent };

  // Runs one console operation: a failure goes to the handler, and after
  // resumeAfterError the same call runs again. A retry that fails at once
  // with the same number (but a curable "File not found", whose handler lets
  // the user make the file) would fail for ever, so it ends with the report
  // instead.
  template <class Body>
  auto trapped(Body&& body) -> decltype(body()) {
    return trapped(NotFound::curable, std::forward<Body>(body));
  }

  template <class Body>
  auto trapped(NotFound notFound, Body&& body) -> decltype(body()) {
    std::optional<int16_t> retriedAfter;
    std::optional<int16_t> firstFailure;
    for (;;) {
      ++operations;
      lookAround();
      try {
        return body();
      } catch (const ConsoleFailure& failure) {
        // The report names the failure that began the series: a full disk
        // closes the file, so its retry fails as a file number not open.
        if (!firstFailure) firstFailure = failure.code;
        if (retriedAfter == failure.code &&
            (failure.code != error::kFileNotFound || notFound == NotFound::persistent)) {
          errorReport(*firstFailure);
        }
        handle(failure.code);
        retriedAfter = failure.code;
      }
    }
  }

  void handle(int16_t code) {
    if (!handler || handling) errorReport(code);
    handling = true;
    resumed = false;
    errorNumber = code;
    handler();
    // A handler that ends without resuming leaves nothing to go back to.
    if (!resumed) errorReport(code);
  }

  [[noreturn]] void errorReport(int16_t code) {
    std::string line = std::string(errorMessage(code)) + " in line " +
                       std::to_string(operations % 65536) + " of module ZDIAL20  at address " +
                       hex4(0x1F00u + static_cast<unsigned>(code)) + ":" +
                       hex4(static_cast<unsigned>(operations * 7));
    text.lineEnd();
    text.write(line);
    text.lineEnd();
    if (frontend.interactive()) {
      text.lineEnd();
      text.write("Hit any key to return to system");
      waitFor(Clock::now() + std::chrono::milliseconds(500));
      keys.clear();
      show({ScreenEvent::refresh});
      nextKey(/*endOnBreak=*/false);
      text.lineEnd();
    }
    finish(endWith(ProgramEnd::Reason::errorReport, 1, line + "\n"));
  }

  [[noreturn]] void finish(ProgramEnd end) {
    if (!frontend.realTime()) {
      for (const Key& key : keys) end.typedAhead += platform::keyBytes(key);
      keys.clear();
    }
    // A real-time front-end may hold whole lines it read but did not give yet.
    end.typedAhead += frontend.takeUnreadInput();
    frontend.toneDevice().stop();
    files.closeAll();
    show({ScreenEvent::end});
    throw end;
  }

  [[noreturn]] void breakProgram() {
    text.write("*Break*");
    text.lineEnd();
    finish(endWith(ProgramEnd::Reason::breakKey, 0, "*Break*\n"));
  }

  [[noreturn]] void terminate(int signal) {
    finish(endWith(ProgramEnd::Reason::normal, 128 + signal));
  }

  // The output cannot take the screen any more: the program ends as at a
  // hang-up. A reader that left gives the status a shell expects of a
  // pipeline member ended by SIGPIPE.
  [[noreturn]] void outputLost(int error) {
    const int status = error == EPIPE ? 128 + SIGPIPE : 1;
    finish(endWith(ProgramEnd::Reason::normal, status,
                   std::string("zonedial: write error: ") + std::strerror(error) + "\n"));
  }

  // --- keys and time ----------------------------------------------------------

  // A long run of operations that never waits (a listing of a large file)
  // must still end at a signal, a hang-up or Ctrl-Break, as the old machine
  // checked for Ctrl-Break at every statement. So every kLookInterval an
  // operation shows the screen and takes the keys and signals there are,
  // without waiting. Headless, time does not pass and keys count only where
  // they are read, so there it looks for the signals and the input alone.
  void lookAround() {
    if (!frontend.realTime()) {
      // No clock where time does not pass: a look every so many operations.
      if (++sinceLook < kOperationsPerLook) return;
      sinceLook = 0;
      checkWait(frontend.wait(keys, Clock::time_point{}));
      return;
    }
    const auto now = Clock::now();
    if (now < nextLook) return;
    nextLook = now + kLookInterval;
    show({ScreenEvent::refresh});
    checkWait(frontend.wait(keys, now));
    if (breakTyped()) {
      keys.clear();
      breakProgram();
    }
  }

  bool breakTyped() const {
    return std::any_of(keys.begin(), keys.end(),
                       [](const Key& k) { return k.kind == Key::Kind::breakKey; });
  }

  void checkWait(const platform::WaitResult& result) {
    if (result.terminatingSignal != 0) terminate(result.terminatingSignal);
    if (result.outputError != 0) outputLost(result.outputError);
  }

  // The next key, waiting for one. The end of all input ends the program as
  // Ctrl-Break does.
  Key nextKey(bool endOnBreak = true) {
    while (keys.empty()) {
      auto result = frontend.wait(keys, std::nullopt);
      checkWait(result);
      if (keys.empty() && result.inputEnded) {
        if (!endOnBreak) return Key::character(platform::ascii::kEnter);
        breakProgram();
      }
    }
    Key key = keys.front();
    keys.pop_front();
    return key;
  }

  // Sleeps until the deadline, queuing keys typed meanwhile.
  void waitFor(Clock::time_point deadline) {
    if (!frontend.realTime()) return;
    while (Clock::now() < deadline) {
      auto result = frontend.wait(keys, deadline);
      checkWait(result);
      if (breakTyped()) {
        keys.clear();
        breakProgram();
      }
      if (result.inputEnded && keys.empty()) break;
    }
  }

  void changed() { outputSinceKeyCue = true; }

  void show(platform::ScreenCue cue) { platform::presentSettled(frontend, screen, cue); }

  // Lines written to files are synced, once for all, before the program
  // shows the screen and waits for the user; not while keys typed or piped
  // ahead still wait, so a long paste or pipe costs few syncs.
  void syncBeforeWaiting() {
    if (!files.hasUnsyncedLines()) return;
    if (keys.empty()) checkWait(frontend.wait(keys, Clock::now()));
    if (keys.empty()) files.syncLines();
  }

  // The screen is shown for a key read once after any output.
  void showForKey() {
    if (!outputSinceKeyCue) return;
    show({ScreenEvent::key});
    outputSinceKeyCue = false;
  }

  // Sleeps until a key is queued; the end of all input ends the program.
  void waitForAnyKey() {
    while (keys.empty()) {
      auto result = frontend.wait(keys, std::nullopt);
      checkWait(result);
      if (keys.empty() && result.inputEnded) breakProgram();
    }
  }

  // Takes the first queued key as pollKey returns it; Ctrl-Break ends the program.
  std::string takePolledKey() {
    Key key = keys.front();
    keys.pop_front();
    if (key.kind == Key::Kind::breakKey) breakProgram();
    return key.pollText();
  }

  // --- text -------------------------------------------------------------------

  void print(std::string_view line, bool lineEnd) {
    text.breakBefore(line.size());
    text.write(line);
    if (lineEnd) text.lineEnd();
    changed();
  }

  std::string readLine() {
    syncBeforeWaiting();
    LineEditor editor(text);
    screen.cursorVisible = true;
    show({ScreenEvent::input});
    for (;;) {
      auto outcome = editor.feed(nextKey());
      if (outcome == LineEditor::Outcome::breakRequested) {
        screen.cursorVisible = false;
        breakProgram();
      }
      // Keys that came together (a paste, keys typed ahead) are shown, and
      // what did not fit beeps, once they are all taken: a long paste costs
      // one redraw and one beep, not one for each character.
      const bool burstTaken = keys.empty() || outcome == LineEditor::Outcome::entered;
      if (burstTaken && editor.takeBeep()) frontend.toneDevice().beep();
      if (outcome == LineEditor::Outcome::entered) break;
      if (burstTaken) show({ScreenEvent::refresh});
    }
    screen.cursorVisible = false;
    text.lineEnd();
    changed();
    return editor.text();
  }

  // Prompt, line editor, parse; a refused entry is answered on the screen and
  // asked again, so the caller only ever sees a good value.
  template <class Parse>
  auto prompt(std::string_view promptText, bool questionMark, Parse parse) {
    for (;;) {
      text.write(promptText);
      if (questionMark) text.write("? ");
      changed();
      auto item = parse(readLine());
      if (item.status == PromptStatus::ok) return item.value;
      text.lineEnd();
      if (item.status == PromptStatus::overflow) {
        text.write("Overflow");
        text.lineEnd();
      }
      text.write("Redo from start");
      text.lineEnd();
    }
  }

  // --- music --------------------------------------------------------------------

  void play(std::string_view musicText) {
    auto parsed = parseMusic(musicText, music);
    auto& device = frontend.toneDevice();
    for (const auto& tone : parsed.tones) {
      while (device.queuedEntries() + entriesOf(tone) > kMusicQueueEntries) {
        waitFor(Clock::now() + std::max<std::chrono::nanoseconds>(device.untilNextEnds(),
                                                                  std::chrono::milliseconds(1)));
      }
      device.play(tone);
    }
    if (!parsed.valid) throw ConsoleFailure{error::kIllegalFunctionCall};
    if (!music.background) {
      while (device.queuedEntries() > 0) {
        waitFor(Clock::now() + std::max<std::chrono::nanoseconds>(device.untilNextEnds(),
                                                                  std::chrono::milliseconds(1)));
      }
    }
  }
};

Console::Console(platform::Frontend& frontend, platform::FileSystem& files,
                 ConsoleSettings settings)
    : impl_(std::make_unique<Impl>(frontend, files, std::move(settings))) {
  impl_->text.clear();
}

Console::~Console() = default;

const platform::VideoMemory& Console::screen() const {
  impl_->screen.settle();
  return impl_->screen;
}

// --- screen, keyboard and sound -----------------------------------------------------

void Console::clearScreen() {
  impl_->trapped([&] {
    impl_->text.clear();
    impl_->changed();
  });
}

void Console::setColors(int foreground) {
  setColors(foreground, impl_->text.background());
}

void Console::setColors(int foreground, int background) {
  impl_->trapped([&] {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
      throw ConsoleFailure{error::kIllegalFunctionCall};
    }
    impl_->text.setColors(foreground, background);
  });
}

void Console::moveCursor(int row, int column) {
  impl_->trapped([&] {
    if (row < 1 || row > platform::kRows || column < 1 || column > platform::kColumns) {
      throw ConsoleFailure{error::kIllegalFunctionCall};
    }
    impl_->text.moveCursor(row, column);
  });
}

void Console::printLine(std::string_view text) {
  impl_->trapped([&] { impl_->print(text, true); });
}

void Console::printInline(std::string_view text) {
  impl_->trapped([&] { impl_->print(text, false); });
}

void Console::printNumber(float value) {
  impl_->trapped([&] { impl_->print(formatNumber(value), false); });
}

float Console::promptNumber(std::string_view prompt, bool questionMark) {
  return impl_->trapped([&] { return impl_->prompt(prompt, questionMark, parsePromptNumber); });
}

int16_t Console::promptInteger(std::string_view prompt, bool questionMark) {
  return impl_->trapped([&] { return impl_->prompt(prompt, questionMark, parsePromptInteger); });
}

std::string Console::promptText(std::string_view prompt, bool questionMark) {
  return impl_->trapped([&] { return impl_->prompt(prompt, questionMark, parsePromptText); });
}

std::string Console::promptLine(std::string_view prompt) {
  return impl_->trapped([&] {
    impl_->text.write(prompt);
    impl_->changed();
    return impl_->readLine();
  });
}

std::string Console::pollKey() {
  return impl_->trapped([&]() -> std::string {
    auto& d = *impl_;
    d.syncBeforeWaiting();
    d.showForKey();
    if (d.keys.empty()) {
      // Callers poll in a loop until a key comes: waiting a little here keeps
      // that loop from spinning. Headless waits for the next key or the end.
      auto result = d.frontend.realTime() ? d.frontend.wait(d.keys, Clock::now() + kPollWait)
                                          : d.frontend.wait(d.keys, std::nullopt);
      d.checkWait(result);
      if (d.keys.empty() && result.inputEnded) d.breakProgram();
    }
    if (d.keys.empty()) return {};
    return d.takePolledKey();
  });
}

std::string Console::waitKey() {
  return impl_->trapped([&] {
    auto& d = *impl_;
    d.syncBeforeWaiting();
    d.showForKey();
    d.waitForAnyKey();
    return d.takePolledKey();
  });
}

void Console::setScreenMode(int mode) {
  impl_->trapped([&] {
    if (mode != 0 && mode != 8) throw ConsoleFailure{error::kIllegalFunctionCall};
    if (mode == impl_->text.mode()) return;
    impl_->text.setMode(mode);
    impl_->changed();
  });
}

void Console::drawLine(int x1, int y1, int x2, int y2, int colour, int shape) {
  impl_->trapped([&] {
    if (impl_->text.mode() != 8 || shape < 0 || shape > 2) {
      throw ConsoleFailure{error::kIllegalFunctionCall};
    }
    platform::drawLine(impl_->screen, x1, y1, x2, y2, colour & 15, shape);
    impl_->changed();
  });
}

void Console::drawCircle(int x, int y, float radius, int colour) {
  impl_->trapped([&] {
    if (impl_->text.mode() != 8 || radius < 0) throw ConsoleFailure{error::kIllegalFunctionCall};
    platform::drawCircle(impl_->screen, x, y, radius, colour & 15);
    impl_->changed();
  });
}

void Console::describePicture(std::string_view words) {
  platform::OutputStep step;
  step.kind = platform::OutputStep::Kind::picture;
  step.words = words;
  impl_->frontend.follow(step);
}

void Console::playMusic(std::string_view text) {
  impl_->trapped([&] { impl_->play(text); });
}

void Console::pauseCount(long n) {
  impl_->trapped([&] {
    auto& d = *impl_;
    if (n >= 1) d.syncBeforeWaiting();
    d.show({ScreenEvent::pause, n});
    if (n < 1) return;
    d.waitFor(Clock::now() + std::chrono::microseconds(n * d.settings.countMicroseconds));
  });
}

// --- files and data -----------------------------------------------------------------

void Console::openFile(std::string_view name, int number, FileMode mode) {
  impl_->trapped([&] { impl_->files.open(name, number, mode); });
}

void Console::closeFile(int number) {
  impl_->trapped([&] { impl_->files.close(number); });
}

std::string Console::readItem(int number) {
  // A huge item is read in one go: the program must still end at a signal or a break.
  return impl_->trapped(
      [&] { return impl_->files.readItem(number, [&] { impl_->lookAround(); }); });
}

bool Console::atEndOfFile(int number) {
  return impl_->trapped([&] { return impl_->files.atEndOfFile(number); });
}

void Console::writeLine(int number, std::string_view text) {
  impl_->trapped([&] { impl_->files.writeLine(number, text); });
}

void Console::setDataRecords(std::span<const std::string_view> records) {
  impl_->data = DataReader(records);
}

namespace {
void raiseData(DataStatus status) {
  if (status == DataStatus::outOfData) throw ConsoleFailure{error::kOutOfData};
  if (status == DataStatus::syntax) throw ConsoleFailure{error::kSyntax};
}
}  // namespace

float Console::readDataNumber() {
  return impl_->trapped([&] {
    float value = 0;
    raiseData(impl_->data.readNumber(value));
    return value;
  });
}

std::string Console::readDataText() {
  return impl_->trapped([&] {
    std::string value;
    raiseData(impl_->data.readText(value));
    return value;
  });
}

void Console::rewindData() {
  impl_->trapped([&] { impl_->data.rewind(); });
}

// --- error trap ---------------------------------------------------------------------

void Console::setErrorTrap(std::function<void()> handler) {
  impl_->handler = std::move(handler);
}

int16_t Console::errorCode() const {
  return impl_->errorNumber;
}

void Console::resumeAfterError() {
  impl_->handling = false;
  impl_->errorNumber = 0;
  impl_->resumed = true;
}

// --- programs -----------------------------------------------------------------------

void Console::runShell(std::string_view command) {
  impl_->trapped([&] {
    auto& d = *impl_;
    d.files.syncLines();  // the child may read the files
    d.screen.settle();    // the child's screen takes the cells as they stand
    d.frontend.toneDevice().stop();
    ShellSession session{d.frontend, d.screen, d.text, d.keys, d.fileSystem};
    try {
      runShellCommand(session, command, d.settings.interpreter);
    } catch (const EndRequested& stop) {
      d.checkWait(stop.why);
    }
    d.changed();
  });
}

void Console::runProgram(std::string_view name) {
  impl_->trapped(Impl::NotFound::persistent, [&] {
    auto& d = *impl_;
    std::string program(name);
    if (!hasExtension(program)) program += ".EXE";
    if (program.empty() || program.find_first_of("\"+,:;=[]|*?<>") != std::string::npos ||
        std::any_of(program.begin(), program.end(), [](unsigned char c) { return c < 32; })) {
      throw ConsoleFailure{error::kBadFileName};
    }
    // Only the setup program installed beside this one is ever started: a
    // program of that name in the working directory is not run.
    if (lowerCase(program) != "setup.exe" || d.settings.setupProgram.empty() ||
        !d.fileSystem.canRun(d.settings.setupProgram)) {
      throw ConsoleFailure{error::kFileNotFound};
    }
    ProgramEnd end = endWith(ProgramEnd::Reason::handOver, 0);
    end.program = d.settings.setupProgram;
    d.finish(std::move(end));
  });
  std::abort();  // finish() throws; not reached
}

void Console::endProgram() {
  impl_->finish(endWith(ProgramEnd::Reason::normal, 0));
}

}  // namespace zonedial
