/*
 * Writes a file's new content under a temporary name and puts it in place with a rename.
 * beginReplacement resolves the links, checks the existing target and creates the temporary; the
 * caller writes to its descriptor; commit() syncs and renames; close() or the destructor removes a
 * temporary that was not renamed. A non-empty `temporary_` means there is a file to remove, so
 * each step that gives up or renames that file also clears the name.
 */
#include "platform/files/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <utility>

namespace zonedial::platform {
namespace {

constexpr int kMostLinks = 40;         // as the kernel allows in one path
constexpr int kNameAttempts = 32;      // temporary names tried before giving up
// Keeps the temporary's name to at most 46 bytes (1 + 32 + 1 + 8 + 4), even when the target's own
// name is as long as the file system allows.
constexpr std::size_t kNameKept = 32;  // of the target's name, in the temporary's

// Keeps the trailing slash so a name can be appended directly: "a/b.txt" gives "a/", and "b.txt"
// gives an empty string.
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

// A new, empty file beside `target` under a name no one else uses.
int createTemporary(const std::string& target, Descriptor& fd, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    name = directoryOf(target) + "." + baseOf(target).substr(0, kNameKept) + "." + suffix + ".tmp";
    // O_EXCL makes the open fail when the name exists, even as a dangling link, so another's file
    // is never opened or emptied.
    fd = Descriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.valid()) return 0;
    if (errno != EEXIST) break;
  }
  // The name is cleared on failure because after EEXIST it belongs to someone else's file, which
  // close() would otherwise unlink.
  const int error = errno;
  name.clear();
  return error;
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

// `temporary_` is exchanged for an empty string because a moved-from string has no guaranteed
// value, and the old object's destructor must not unlink the file.
FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : fd_(std::move(other.fd_)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::move(other.target_)),
      replaced_(other.replaced_),
      committed_(other.committed_) {}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::move(other.fd_);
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
  return fd_.valid() ? fd_.close() : 0;
}

StartedReplacement beginReplacement(const std::string& path) {
  StartedReplacement started;
  FileReplacement& replacement = started.replacement;
  replacement.target_ = path;
  if ((started.error = followLinks(replacement.target_)) != 0) return started;
  // Without O_TRUNC or O_CREAT this only tests that the target may be written. ENOENT is let
  // through and leaves `replaced_` empty.
  RegularFile existing = openRegularFile(replacement.target_, O_WRONLY);
  if (existing.error != 0 && existing.error != ENOENT) {
    started.error = existing.error;
    return started;
  }
  if (existing.fd.valid()) replacement.replaced_ = existing.info;
  started.error = createTemporary(replacement.target_, replacement.fd_, replacement.temporary_);
  // The umask has already cut the mode given to open(), so the old permissions are set explicitly;
  // the mask 0777 drops set-user-ID, set-group-ID and sticky bits.
  if (started.error == 0 && replacement.replaced_ &&
      ::fchmod(replacement.fd_.get(), replacement.replaced_->st_mode & 0777) != 0) {
    started.error = errno;
  }
  if (started.error != 0) replacement.close();
  return started;
}

}  // namespace zonedial::platform
