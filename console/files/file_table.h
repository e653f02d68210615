// The open files by number (1-255) with the old system's sequential-file
// rules: modes, the append-at-Ctrl-Z rule, readItem and atEndOfFile over a
// buffered reader. Each writeLine is in the file when it returns, whole or
// not at all; the first line of a file is synced at once, later ones when
// syncLines is called (the console calls it before it waits for the user,
// once for all lines written meanwhile). Output replaces an existing file only with whole lines (the
// first line, or the close, puts the new file in its place), so a full disk
// or an end of the program loses nothing that was there. Only regular files
// are opened. Every failure throws ConsoleFailure with its error number; a
// file another process writes is refused with "Permission denied".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

namespace zonedial {

enum class FileMode { input, output, append };

class FileTable {
 public:
  explicit FileTable(platform::FileSystem& fs);
  ~FileTable();  // as closeAll
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  void open(std::string_view name, int number, FileMode mode);
  // Puts an output file in place and closes; a number not open is passed
  // over. The number is free afterwards even when this fails.
  void close(int number);
  // `whileLong` is called now and then while one huge item is read (see
  // readFileItem); it may throw to end the program.
  std::string readItem(int number, const std::function<void()>& whileLong = {});
  bool atEndOfFile(int number);
  void writeLine(int number, std::string_view text);
  // Whether lines were written since their file was last synced.
  bool hasUnsyncedLines() const;
  // Syncs every file with such lines. A failed sync closes that file and
  // throws its error, as a failed writeLine does.
  void syncLines();
  // Closes every open file at the program's end. Every line written is synced and kept;
  // an output file with no line yet is dropped and the old file stays.
  void closeAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial
