#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/files/file_locks.h"

namespace zonedial::platform {
namespace {

constexpr int kMostLinks = 40;     // as the kernel allows in one path
constexpr int kNameAttempts = 32;  // temporary names tried before giving up

}  // namespace

// The path a chain of symbolic links leads to; the last target may be missing.
int followLinks(std::string& path) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    // A missing file ends the chain with success, since a replacement may also make a new file.
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    // readlink() writes no terminating zero, so the length it returns is the only mark of the end.
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the link's own directory.
    if (target.empty() || target.front() != '/') target.insert(0, directoryOf(path));
    path = std::move(target);
  }
  return ELOOP;
}

namespace {

// A new, empty file beside `target` under a name no one else uses, locked
// as its writer's while it lives.
int createTemporary(const std::string& target, Descriptor& fd, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporaryName(target, static_cast<unsigned>(random()));
    fd = Descriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.valid()) return tryLock(fd.get(), true);
    if (errno != EEXIST) break;
  }
  const int error = errno;
  name.clear();
  return error;
}

// A rename would give the file this process's owner, or leave its other
// names with the old content.
bool renameWouldHarm(const struct stat& old) {
  return old.st_uid != ::geteuid() || old.st_nlink > 1;
}

// Writing in place saves what it overwrites, so it must read as well.
int checkReadsAndWrites(int fd) {
  return (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR ? 0 : EACCES;
}

// Makes the rename itself last through a crash. Failures are ignored, as the new file is already
// in place by then.
void syncDirectoryOf(const std::string& path) {
  const std::string directory = directoryOf(path);
  Descriptor fd(
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

FileReplacement::~FileReplacement() {
  close();
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : fd_(std::move(other.fd_)),
      replacedFd_(std::move(other.replacedFd_)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      replaced_(other.replaced_),
      committed_(other.committed_) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::move(other.fd_);
    replacedFd_ = std::move(other.replacedFd_);
    temporary_ = std::exchange(other.temporary_, {});
    target_ = std::move(other.target_);
    replaced_ = other.replaced_;
    committed_ = other.committed_;
  }
  return *this;
}

int FileReplacement::commit() {
  if (!fd_.valid()) return EBADF;
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (::fsync(fd_.get()) != 0) return errno;
  if (committed_) return 0;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
  temporary_.clear();
  committed_ = true;
  syncDirectoryOf(target_);
  return 0;
}

int FileReplacement::close() {
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, {}).c_str());
  replacedFd_.close();
  return fd_.valid() ? fd_.close() : 0;
}

StartedReplacement beginReplacement(const std::string& path, bool inPlaceWhereBetter) {
  StartedReplacement started;
  FileReplacement& replacement = started.replacement;
  replacement.target_ = path;
  if ((started.error = followLinks(replacement.target_)) != 0) return started;
  const std::string& target = replacement.target_;
  // Checking for other writers and making the temporary are one step for
  // every process that writes here.
  DirectoryLock lock(directoryOf(target));
  if ((started.error = clearTemporariesOf(target)) != 0) return started;
  // Read too where it can, so that the file can be written in place.
  RegularFile existing = openLocked(target, O_RDWR, true);
  if (existing.error == EACCES) existing = openLocked(target, O_WRONLY, true);
  if (existing.error != 0 && existing.error != ENOENT) {
    started.error = existing.error;
    return started;
  }
  if (existing.fd.valid()) {
    replacement.replaced_ = existing.info;
    replacement.replacedFd_ = std::move(existing.fd);
  }
  const auto& old = replacement.replaced_;
  const bool renameHarms = old && renameWouldHarm(*old);
  if (!(inPlaceWhereBetter && renameHarms)) {
    started.error = createTemporary(target, replacement.fd_, replacement.temporary_);
  }
  const bool refused = started.error == EACCES || started.error == EPERM;
  if (inPlaceWhereBetter && old && (renameHarms || refused)) {
    started.inPlace = std::move(replacement.replacedFd_);
    started.error = checkReadsAndWrites(started.inPlace.get());
  } else if (started.error == 0 && old &&
             ::fchmod(replacement.fd_.get(), old->st_mode & 0777) != 0) {
    started.error = errno;
  }
  if (started.error != 0) {
    replacement.close();
    started.inPlace.close();
  }
  return started;
}

}  // namespace zonedial::platform
