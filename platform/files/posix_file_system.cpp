#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/codes/cp437.h"
#include "platform/files/file_locks.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/files/host_open.h"
#include "platform/files/name_mapping.h"
#include "platform/process/full_write.h"

namespace zonedial::platform {
namespace {

// The operations on one descriptor that both kinds of open file share.
IoResult readFrom(int fd, std::span<char> buffer) {
  // Only an interrupted read is repeated. A short read is passed on as it is, and zero bytes mean
  // end of file.
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n >= 0) return {static_cast<uint64_t>(n), 0};
    if (errno != EINTR) return {0, errno};
  }
}

int writeTo(int fd, std::string_view bytes) {
  return writeFully(fd, bytes);
}

IoResult sizeOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {0, errno};
  return {static_cast<uint64_t>(info.st_size), 0};
}

int seekIn(int fd, uint64_t position) {
  return ::lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
}

int truncateTo(int fd, uint64_t length) {
  // The descriptor's offset stays where it was; a caller who wants to write at the new end must
  // seek there.
  return ::ftruncate(fd, static_cast<off_t>(length)) != 0 ? errno : 0;
}

int writeAt(int fd, std::string_view bytes, uint64_t position) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    position += static_cast<uint64_t>(n);
  }
  return 0;
}

FileIdentity identityOf(const struct stat& info, const std::string& path) {
  // Device and inode together tell one file from another even when two paths lead to it.
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), path};
}

// Processes adding to one file take turns for each write (a lock on the open
// file, apart from the flock that says who uses the file), so that one whose
// write fails cuts off its own part and nothing of another's lines.
class WriteTurn {
 public:
  explicit WriteTurn(int fd) : fd_(fd) { set(F_WRLCK); }
  ~WriteTurn() { set(F_UNLCK); }
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;

 private:
  void set([[maybe_unused]] short type) {
#ifdef F_OFD_SETLKW
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;  // from 0 to the end, however far it grows
    while (::fcntl(fd_, F_OFD_SETLKW, &range) != 0 && errno == EINTR) {
    }
#endif
  }
  int fd_;
};

// Writes at the end of a file opened with O_APPEND, whole or not at all.
int appendWhole(int fd, std::string_view bytes) {
  const WriteTurn turn(fd);
  const IoResult before = sizeOf(fd);
  if (before.error != 0) return before.error;
  const int problem = writeTo(fd, bytes);
  if (problem != 0) truncateTo(fd, before.value);
  return problem;
}

// A file opened as it is, for reading or for adding to it.
class PosixFile : public OpenFile {
 public:
  PosixFile(Descriptor fd, FileIdentity identity, bool appending)
      : fd_(std::move(fd)), identity_(std::move(identity)), appending_(appending) {}

  IoResult read(std::span<char> buffer) override { return readFrom(fd_.get(), buffer); }
  int write(std::string_view bytes) override {
    return appending_ ? appendWhole(fd_.get(), bytes) : writeTo(fd_.get(), bytes);
  }
  IoResult size() override { return sizeOf(fd_.get()); }
  int seek(uint64_t position) override { return seekIn(fd_.get(), position); }
  int truncate(uint64_t length) override { return truncateTo(fd_.get(), length); }
  int commit() override {
    if (!fd_.valid()) return EBADF;
    return ::fsync(fd_.get()) != 0 ? errno : 0;
  }
  int close() override { return fd_.close(); }
  FileIdentity identity() const override { return identity_; }

 private:
  Descriptor fd_;
  FileIdentity identity_;
  bool appending_;
};

// A file written over itself, where a rename would take it from its owner or
// its other hard links, or cannot be made. Until the first commit the old
// content stays: what the writes overwrite is saved first and put back when
// they fail or are dropped. The first commit cuts the file to what was
// written; later writes go on from there.
class InPlaceFile : public OpenFile {
 public:
  InPlaceFile(Descriptor fd, FileIdentity identity, uint64_t oldSize)
      : fd_(std::move(fd)), identity_(std::move(identity)), oldSize_(oldSize) {}
  ~InPlaceFile() override { close(); }
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;

  IoResult read(std::span<char>) override { return {0, EBADF}; }

  int write(std::string_view bytes) override {
    if (committed_) return writeTo(fd_.get(), bytes);
    if (const int problem = saveOldBytes(written_ + bytes.size())) return problem;
    const uint64_t start = written_;
    written_ += bytes.size();
    const int problem = writeAt(fd_.get(), bytes, start);
    if (problem != 0) putBack(start);
    return problem;
  }

  IoResult size() override {
    return committed_ ? sizeOf(fd_.get()) : IoResult{written_, fd_.valid() ? 0 : EBADF};
  }
  int seek(uint64_t position) override { return committed_ ? seekIn(fd_.get(), position) : EINVAL; }
  int truncate(uint64_t length) override {
    if (committed_) return truncateTo(fd_.get(), length);
    return length <= written_ ? putBack(length) : EINVAL;
  }

  int commit() override {
    if (!fd_.valid()) return EBADF;
    if (!committed_) {
      if (const int problem = truncateTo(fd_.get(), written_)) return problem;
      if (const int problem = seekIn(fd_.get(), written_)) return problem;
      committed_ = true;
      saved_.clear();
    }
    return ::fsync(fd_.get()) != 0 ? errno : 0;
  }

  int close() override {
    if (!fd_.valid()) return EBADF;
    if (!committed_) putBack(0);
    return fd_.close();
  }
  FileIdentity identity() const override { return identity_; }

 private:
  // Keeps the old bytes up to `end` (as far as the old file went).
  int saveOldBytes(uint64_t end) {
    const uint64_t wanted = std::min(end, oldSize_);
    while (saved_.size() < wanted) {
      std::string chunk(wanted - saved_.size(), '\0');
      const ssize_t n =
          ::pread(fd_.get(), chunk.data(), chunk.size(), static_cast<off_t>(saved_.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;  // the file was cut meanwhile: nothing more to keep
      saved_.append(chunk, 0, static_cast<std::size_t>(n));
    }
    return 0;
  }

  // The old content again from `from` on; errno or 0.
  int putBack(uint64_t from) {
    int problem = 0;
    if (from < saved_.size()) {
      problem = writeAt(fd_.get(), std::string_view(saved_).substr(from), from);
    }
    if (written_ > oldSize_ && problem == 0) {
      problem = truncateTo(fd_.get(), std::max(from, oldSize_));
    }
    written_ = from;
    return problem;
  }

  Descriptor fd_;
  FileIdentity identity_;
  uint64_t oldSize_;
  uint64_t written_ = 0;  // before the first commit: the new content's length
  std::string saved_;     // the old bytes that the new content overwrote
  bool committed_ = false;
};

// A file written beside the one it replaces, renamed over it at its first commit.
class ReplacingFile : public OpenFile {
 public:
  explicit ReplacingFile(FileReplacement replacement) : replacement_(std::move(replacement)) {}

  // A replacement is for writing only, as in MemoryFile.
  IoResult read(std::span<char>) override { return {0, EBADF}; }
  int write(std::string_view bytes) override { return writeTo(replacement_.fd(), bytes); }
  IoResult size() override { return sizeOf(replacement_.fd()); }
  int seek(uint64_t position) override { return seekIn(replacement_.fd(), position); }
  int truncate(uint64_t length) override { return truncateTo(replacement_.fd(), length); }
  int commit() override { return replacement_.commit(); }
  int close() override { return replacement_.fd() < 0 ? EBADF : replacement_.close(); }

  FileIdentity identity() const override {
    // Before the commit the target path still holds the old file, so that one's identity is given.
    // After it, or when nothing is being replaced, the new file's own is read from the descriptor.
    if (!replacement_.committed() && replacement_.replaced()) {
      return identityOf(*replacement_.replaced(), replacement_.target());
    }
    struct stat info {};
    ::fstat(replacement_.fd(), &info);
    return identityOf(info, replacement_.target());
  }

 private:
  FileReplacement replacement_;
};

class PosixLookup : public PathLookup {
 public:
  PathEntry entry(const std::string& path) const override {
    struct stat info {};
    // stat() follows links, so a link to a directory counts as a directory. Any failure, even a
    // lack of permission, reads as "does not exist".
    if (::stat(path.empty() ? "." : path.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode)};
  }

  std::vector<std::string> names(const std::string& path) const override {
    std::vector<std::string> result;
    DIR* directory = ::opendir(path.empty() ? "." : path.c_str());
    // An unreadable directory has no names to match, so resolveName() is left with the exact name
    // or ENOTDIR.
    if (directory == nullptr) return result;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") result.push_back(name);
    }
    ::closedir(directory);
    return result;
  }
};

std::string currentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  // Fails when the path does not fit in the buffer or the directory has been removed; "/" then
  // stands in.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  // getcwd() ends the path with a NUL inside the larger buffer; the rest is cut off.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

OpenResult openReplacing(const std::string& path) {
  StartedReplacement started = beginReplacement(path, /*inPlaceWhereBetter=*/true);
  if (started.error != 0) return {nullptr, started.error};
  if (!started.inPlace.valid()) {
    return {std::make_unique<ReplacingFile>(std::move(started.replacement)), 0};
  }
  struct stat info {};
  if (::fstat(started.inPlace.get(), &info) != 0) return {nullptr, errno};
  return {std::make_unique<InPlaceFile>(std::move(started.inPlace),
                                        identityOf(info, started.replacement.target()),
                                        static_cast<uint64_t>(info.st_size)),
          0};
}

// Shares the file with other adders; refused while someone replaces it.
OpenResult openAppending(const std::string& path) {
  std::string target = path;
  if (const int problem = followLinks(target)) return {nullptr, problem};
  RegularFile opened = openGuarded(target, O_RDWR | O_CREAT | O_APPEND, /*exclusive=*/false);
  if (opened.error != 0) return {nullptr, opened.error};
  return {std::make_unique<PosixFile>(std::move(opened.fd), identityOf(opened.info, path), true),
          0};
}

}  // namespace

OpenResult PosixFileSystem::open(std::string_view name, OpenMode mode) {
  const ResolvedName resolved = resolveName(name, PosixLookup{});
  if (resolved.error != 0) return {nullptr, resolved.error};
  if (resolved.path.empty()) return {nullptr, ENOENT};
  if (mode == OpenMode::replace) return openReplacing(resolved.path);
  if (mode == OpenMode::append) return openAppending(resolved.path);
  RegularFile opened = openRegularFile(resolved.path, O_RDONLY);
  if (opened.error != 0) return {nullptr, opened.error};
  return {std::make_unique<PosixFile>(std::move(opened.fd), identityOf(opened.info, resolved.path),
                                      false),
          0};
}

DirectoryListing PosixFileSystem::listDirectory() {
  DirectoryListing listing;
  listing.directory = utf8ToCp437(currentDirectory());
  DIR* directory = ::opendir(".");
  if (directory == nullptr) {
    listing.error = errno;
    return listing;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    // Our temporaries are no one's files: never shown, removed by the next Write.
    if (name == "." || name == ".." || isTemporaryName(name)) continue;
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 && ::lstat(name.c_str(), &info) != 0) continue;
    const bool isDirectory = S_ISDIR(info.st_mode);
    listing.entries.push_back({utf8ToCp437(name), isDirectory,
                               isDirectory ? 0 : static_cast<uint64_t>(info.st_size),
                               info.st_mtime});
  }
  ::closedir(directory);
  struct statvfs space {};
  if (::statvfs(".", &space) == 0) {
    listing.bytesFree = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  }
  return listing;
}

bool PosixFileSystem::canRun(const std::string& hostPath) {
  return ::access(hostPath.c_str(), X_OK) == 0;
}

}  // namespace zonedial::platform
