// Replacing a host file only by a whole one: what is written goes into a
// temporary file in the target's directory, which is renamed over the target
// when the caller commits it; until then the old file stays as it was, and a
// replacement dropped before its commit leaves nothing behind. Symbolic links
// are followed as an editor follows them: the file a link leads to is
// replaced and the link stays. The replaced file's permission bits are kept;
// a new file gets 0666 less the umask. While a replacement lives it holds an
// exclusive lock on the old file and on the temporary (platform/files/
// file_locks.h), so a second writer or an adder is refused.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/files/host_open.h"

namespace zonedial::platform {

struct StartedReplacement;

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // removes the temporary file unless it was committed
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&& other) noexcept;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Where to write: the temporary file, and after the commit the target itself.
  int fd() const { return fd_.get(); }
  // The file being replaced as it was at the start; none when it did not exist.
  const std::optional<struct stat>& replaced() const { return replaced_; }
  bool committed() const { return committed_; }
  // The file replaced: the path given, its symbolic links followed.
  const std::string& target() const { return target_; }

  // Puts what is written on the disk: the first time it also renames the
  // temporary over the target (and syncs the directory, as far as it can);
  // later calls only sync. errno or 0; after a failed first commit the
  // target is unchanged.
  int commit();
  // Closes without a commit that has not happened yet. errno or 0.
  int close();

 private:
  friend StartedReplacement beginReplacement(const std::string& path, bool inPlaceWhereBetter);

  Descriptor fd_;
  Descriptor replacedFd_;  // the old file, kept locked
  std::string temporary_;  // empty once renamed or removed
  std::string target_;
  std::optional<struct stat> replaced_;
  bool committed_ = false;
};

struct StartedReplacement {
  FileReplacement replacement;
  // Valid instead of the replacement when the target is better written in
  // place: the target itself, opened to read and write, locked exclusively.
  Descriptor inPlace;
  int error = 0;  // errno; 0 on success
};

// Starts replacing the file at `path`. An existing target must be a regular
// file this process may open for writing; it is opened without waiting to see
// that and nothing of it changes. Otherwise its errno: kNotARegularFile for a
// FIFO, socket or device, EISDIR for a directory, EACCES and the like, and
// EWOULDBLOCK while another process replaces or adds to it. With
// `inPlaceWhereBetter`, an existing target that a rename would take from its
// owner or its other hard links, or beside which no temporary may be made
// (EACCES, EPERM), is handed back as `inPlace`.
StartedReplacement beginReplacement(const std::string& path, bool inPlaceWhereBetter = false);

// Makes `path` the path a chain of symbolic links leads to; the last target
// may be missing. errno or 0.
int followLinks(std::string& path);

}  // namespace zonedial::platform
