#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/codes/cp437.h"
#include "platform/files/file_system.h"
#include "platform/files/name_mapping.h"

namespace zonedial::platform {
namespace {

class PosixFile : public OpenFile {
 public:
  PosixFile(int fd, FileIdentity identity) : fd_(fd), identity_(identity) {}
  ~PosixFile() override { close(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  IoResult read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return {static_cast<uint64_t>(n), 0};
      if (errno != EINTR) return {0, errno};
    }
  }

  int write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return ENOSPC;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }

  IoResult size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return {0, errno};
    return {static_cast<uint64_t>(info.st_size), 0};
  }

  int seek(uint64_t position) override {
    return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
  }

  int truncate(uint64_t length) override {
    return ::ftruncate(fd_, static_cast<off_t>(length)) != 0 ? errno : 0;
  }

  int close() override {
    if (fd_ < 0) return EBADF;
    const int result = ::close(fd_);
    fd_ = -1;
    return result != 0 && errno != EINTR ? errno : 0;
  }

  FileIdentity identity() const override { return identity_; }

 private:
  int fd_;
  FileIdentity identity_;
};

class PosixLookup : public PathLookup {
 public:
  PathEntry entry(const std::string& path) const override {
    struct stat info {};
    if (::stat(path.empty() ? "." : path.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode)};
  }

  std::vector<std::string> names(const std::string& path) const override {
    std::vector<std::string> result;
    DIR* directory = ::opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) return result;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") result.push_back(name);
    }
    ::closedir(directory);
    return result;
  }
};

int openFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::read:
      return O_RDONLY;
    case OpenMode::readWrite:
      return O_RDWR | O_CREAT;
    case OpenMode::writeTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

std::string currentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace

OpenResult PosixFileSystem::open(std::string_view name, OpenMode mode) {
  const ResolvedName resolved = resolveName(name, PosixLookup{});
  if (resolved.error != 0) return {nullptr, resolved.error};
  if (resolved.path.empty()) return {nullptr, ENOENT};
  const int fd = ::open(resolved.path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return {nullptr, errno};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return {nullptr, error};
  }
  const FileIdentity identity{static_cast<uint64_t>(info.st_dev),
                              static_cast<uint64_t>(info.st_ino)};
  return {std::make_unique<PosixFile>(fd, identity), 0};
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
    if (name == "." || name == "..") continue;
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

}  // namespace zonedial::platform
