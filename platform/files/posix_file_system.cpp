/*
 * Opens host files through resolveName(), with stat() and directory reads behind the PathLookup. A
 * replace goes through a FileReplacement and other modes through a plain descriptor; both handles
 * use the same small functions for reading, writing and seeking. System errors come back as errno
 * values in the results.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/codes/cp437.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/files/host_open.h"
#include "platform/files/name_mapping.h"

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
  // A partial write goes on with the rest. After an error the bytes already written stay in the
  // file, and the count of them is not reported.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write that takes nothing would otherwise repeat forever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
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

FileIdentity identityOf(const struct stat& info, const std::string& path) {
  // Device and inode together tell one file from another even when two paths lead to it.
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), path};
}

// A file opened in place, for reading or for adding to it.
class PosixFile : public OpenFile {
 public:
  PosixFile(Descriptor fd, FileIdentity identity)
      : fd_(std::move(fd)), identity_(std::move(identity)) {}

  IoResult read(std::span<char> buffer) override { return readFrom(fd_.get(), buffer); }
  int write(std::string_view bytes) override { return writeTo(fd_.get(), bytes); }
  IoResult size() override { return sizeOf(fd_.get()); }
  int seek(uint64_t position) override { return seekIn(fd_.get(), position); }
  int truncate(uint64_t length) override { return truncateTo(fd_.get(), length); }
  // The bytes went straight into the file, so all that is left is to have them reach the disk.
  int commit() override {
    if (!fd_.valid()) return EBADF;
    return ::fsync(fd_.get()) != 0 ? errno : 0;
  }
  int close() override { return fd_.close(); }
  FileIdentity identity() const override { return identity_; }

 private:
  Descriptor fd_;
  // Taken at the open, so identity() needs no descriptor and still answers after close().
  FileIdentity identity_;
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

}  // namespace

OpenResult PosixFileSystem::open(std::string_view name, OpenMode mode) {
  const ResolvedName resolved = resolveName(name, PosixLookup{});
  if (resolved.error != 0) return {nullptr, resolved.error};
  if (resolved.path.empty()) return {nullptr, ENOENT};
  if (mode == OpenMode::replace) {
    StartedReplacement started = beginReplacement(resolved.path);
    // beginReplacement() can fail before a byte is written, and that error is the open's.
    if (started.error != 0) return {nullptr, started.error};
    return {std::make_unique<ReplacingFile>(std::move(started.replacement)), 0};
  }
  // The flags given here hold neither O_TRUNC nor O_APPEND: to add to an existing file the caller
  // must first seek to its end. O_RDWR lets that handle read as well.
  RegularFile opened =
      openRegularFile(resolved.path, mode == OpenMode::read ? O_RDONLY : O_RDWR | O_CREAT);
  if (opened.error != 0) return {nullptr, opened.error};
  return {std::make_unique<PosixFile>(std::move(opened.fd), identityOf(opened.info, resolved.path)),
          0};
}

DirectoryListing PosixFileSystem::listDirectory() {
  DirectoryListing listing;
  listing.directory = utf8ToCp437(currentDirectory());
  DIR* directory = ::opendir(".");
  if (directory == nullptr) {
    // errno is saved before another call can change it; the listing returned has the directory's
    // name but no entries.
    listing.error = errno;
    return listing;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // The names are relative, which works because the directory read is the current one. A link
    // whose target is missing fails in stat() and is listed by lstat() as itself; an entry deleted
    // since readdir() fails in both and is left out.
    if (::stat(name.c_str(), &info) != 0 && ::lstat(name.c_str(), &info) != 0) continue;
    const bool isDirectory = S_ISDIR(info.st_mode);
    listing.entries.push_back({utf8ToCp437(name), isDirectory,
                               isDirectory ? 0 : static_cast<uint64_t>(info.st_size),
                               info.st_mtime});
  }
  ::closedir(directory);
  struct statvfs space {};
  // Not knowing the free space does not fail the listing; bytesFree then keeps its initial value.
  if (::statvfs(".", &space) == 0) {
    // f_bavail counts blocks of f_frsize bytes open to ordinary users: 1000 blocks of 4096 make
    // 4,096,000 bytes. The cast comes first so that the product is formed in 64 bits.
    listing.bytesFree = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  }
  return listing;
}

}  // namespace zonedial::platform
