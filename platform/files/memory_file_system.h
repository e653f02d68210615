// A file system held in memory, for tests: files and directories by name,
// names resolved as on the host (exact, then a unique case-insensitive
// match), and failures injected as errno values. It must outlive the files
// it opens.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

namespace zonedial::platform {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Names as stored, '/'- or '\'-separated; missing parent directories are made.
  void addFile(std::string_view name, std::string_view content, std::time_t modified = 0);
  void addDirectory(std::string_view name);
  // The content of the file stored under exactly this name.
  std::optional<std::string> content(std::string_view name) const;

  // Every later open of the file this name resolves to fails with `error` (0: no longer).
  void failOpen(std::string_view name, int error);
  // Every later write fails with `error` before writing anything (0: no longer).
  void failWrites(int error);
  // Room left for file data: a write that needs more writes what fits (an
  // append file keeps none of it) and fails with ENOSPC.
  void setBytesFree(uint64_t bytes);
  // Marks the host path as a program canRun answers true for.
  void addProgram(std::string_view hostPath);
  // Files opened and not yet closed.
  int openFiles() const;

  OpenResult open(std::string_view name, OpenMode mode) override;
  DirectoryListing listDirectory() override;
  bool canRun(const std::string& hostPath) override;

  struct Node;
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zonedial::platform
