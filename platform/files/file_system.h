// The one seam through which the program reaches files: open a file by the
// name the program uses, and list the current directory. Failures are errno
// values; console/errors.cpp turns them into error numbers.
//
// Names are program names: code page 437 bytes, '\' and '/' both separating
// directories, relative to the current directory. An existing file is matched
// exactly first, then by a unique case-insensitive match in its directory
// (for each directory of the path too). A directory of the path that is
// missing gives ENOTDIR; a missing file ENOENT. Only regular files are
// opened, and opening never waits: a directory gives EISDIR, a FIFO, socket
// or device ENXIO.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial::platform {

enum class OpenMode {
  read,  // an existing file, read only
  // Created when missing; the content is kept, every write goes to the end
  // and is taken whole or not at all. Shared with other processes adding to
  // it; refused (EWOULDBLOCK) while another process replaces it.
  append,
  // A new, empty file that takes the place of the file of this name (made
  // when missing) at its first commit; closed before that, it is dropped and
  // the old file stays as it was. Until then identity() is the old file's.
  // Refused (EWOULDBLOCK) while another process replaces or adds to it.
  // Where a rename would take the file from its owner or its other hard
  // links, or cannot be made in its directory, the file is written in place
  // under the same rules: unchanged until the first commit, which cuts it
  // to what was written.
  replace,
};

// Which file an open file is, so that one file open under two names is seen:
// the same inode, or the same path for a file that is still to be made (an
// output file, which appears only when its first line is written).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  std::string path;  // the file's path on the host, as resolved
  bool sameFileAs(const FileIdentity& other) const {
    return (device == other.device && inode == other.inode) || path == other.path;
  }
};

struct IoResult {
  uint64_t value = 0;  // bytes read, or the size
  int error = 0;       // errno; 0 on success
};

class OpenFile {
 public:
  virtual ~OpenFile() = default;  // closes, ignoring errors
  // Up to buffer.size() bytes from the position; value 0 at the end.
  virtual IoResult read(std::span<char> buffer) = 0;
  // All bytes at the position, handed to the system before returning: nothing
  // is kept in this process that a crash could lose. Returns errno or 0; on
  // a failure a first part of the bytes may have been written, but for an
  // append file, which keeps none of them.
  virtual int write(std::string_view bytes) = 0;
  virtual IoResult size() = 0;
  virtual int seek(uint64_t position) = 0;
  virtual int truncate(uint64_t length) = 0;
  // What is written so far, on the disk; for a file opened to replace
  // another, the first commit also puts it in the other's place. errno or 0.
  virtual int commit() = 0;
  virtual int close() = 0;  // without a commit; later calls fail with EBADF
  virtual FileIdentity identity() const = 0;
};

struct OpenResult {
  std::unique_ptr<OpenFile> file;  // null on failure
  int error = 0;
};

struct DirectoryEntry {
  std::string name;  // code page 437
  bool directory = false;
  uint64_t size = 0;  // bytes; 0 for a directory
  std::time_t modified = 0;
};

struct DirectoryListing {
  std::string directory;                // the current directory's full name, code page 437
  std::vector<DirectoryEntry> entries;  // without "." and "..", in no order
  uint64_t bytesFree = 0;
  int error = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual OpenResult open(std::string_view name, OpenMode mode) = 0;
  virtual DirectoryListing listDirectory() = 0;
  // True when the program at `hostPath` (a host path, not a name as typed)
  // is there and may be run by this process.
  virtual bool canRun(const std::string& hostPath) = 0;
};

// The host's file system, from the process's current directory. Its listing
// leaves out the temporaries of replacements (platform/files/file_locks.h).
class PosixFileSystem : public FileSystem {
 public:
  OpenResult open(std::string_view name, OpenMode mode) override;
  DirectoryListing listDirectory() override;
  bool canRun(const std::string& hostPath) override;  // access(X_OK)
};

}  // namespace zonedial::platform
