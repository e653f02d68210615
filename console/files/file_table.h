// The open files by number (1-255) with the old system's sequential-file
// rules: modes, the append-at-Ctrl-Z rule, readItem and atEndOfFile over a
// buffered reader, writeLine reaching the operating system at once. Every
// failure throws ConsoleFailure with its error number.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

namespace zonedial {

enum class FileMode { input, output, append };

class FileTable {
 public:
  explicit FileTable(platform::FileSystem& fs);
  ~FileTable();  // closes (and so flushes) every open file
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  void open(std::string_view name, int number, FileMode mode);
  void close(int number);  // a number not open is passed over
  std::string readItem(int number);
  bool atEndOfFile(int number);
  void writeLine(int number, std::string_view text);
  void closeAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zonedial
