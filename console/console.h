// The console: every screen, keyboard, sound, file, data and launch operation
// the program uses, over one VideoMemory shown by one Frontend. Texts are
// code page 437 bytes. Each public operation runs through the error trap: a
// failure never reaches the caller; it goes to the installed handler, and
// resumeAfterError runs the failed call again with the same arguments.
// endProgram, Ctrl-Break, the error report and runProgram throw ProgramEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "console/files/file_table.h"
#include "console/program_end.h"
#include "platform/frontend.h"

namespace zonedial {

namespace platform {
class FileSystem;
}

struct ConsoleSettings {
  long countMicroseconds = 1000;  // real time of one pauseCount step
  std::string interpreter;        // command interpreter for runShell (host path)
  std::string setupProgram;       // host path that "setup.exe" maps to
};

class Console {
 public:
  Console(platform::Frontend& frontend, platform::FileSystem& files, ConsoleSettings settings);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen, keyboard and sound.
  void clearScreen();
  void setColors(int foreground);
  void setColors(int foreground, int background);
  void moveCursor(int row, int column);
  void printLine(std::string_view text);
  void printInline(std::string_view text);
  void printNumber(float value);
  float promptNumber(std::string_view prompt, bool questionMark);
  int16_t promptInteger(std::string_view prompt, bool questionMark);
  std::string promptText(std::string_view prompt, bool questionMark);
  std::string promptLine(std::string_view prompt);
  std::string pollKey();
  // Waits for the next key and returns it as pollKey does. Sleeps in the
  // front-end until a key, a signal or the end of input (which ends the
  // program as Ctrl-Break does); it shows the screen as pollKey does.
  std::string waitKey();
  void setScreenMode(int mode);
  void drawLine(int x1, int y1, int x2, int y2, int colour, int shape);
  void drawCircle(int x, int y, float radius, int colour);
  // Says in a few words what the screen draws next (block letters, a
  // picture), for a front-end that cannot show it; the others ignore it.
  void describePicture(std::string_view words);
  void playMusic(std::string_view text);
  void pauseCount(long n);

  // Files, data stream, error trap and program launch.
  void openFile(std::string_view name, int number, FileMode mode);
  void closeFile(int number);
  std::string readItem(int number);
  bool atEndOfFile(int number);
  void writeLine(int number, std::string_view text);
  void setDataRecords(std::span<const std::string_view> records);
  float readDataNumber();
  std::string readDataText();
  void rewindData();
  void setErrorTrap(std::function<void()> handler);
  int16_t errorCode() const;
  void resumeAfterError();
  void runShell(std::string_view command);
  [[noreturn]] void runProgram(std::string_view name);
  [[noreturn]] void endProgram();

  // For tests and front-end glue: the screen as the program left it.
  const platform::VideoMemory& screen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial
