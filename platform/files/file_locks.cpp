#include "platform/files/file_locks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zonedial::platform {
namespace {

constexpr int kOpenAttempts = 8;  // a file renamed away between open and lock
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kSuffixDigits = 8;
// Of the target's name, in the temporary's: the whole name but for the longest.
constexpr std::size_t kNameKept = 240;

std::string baseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isHexDigits(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The target's name in a temporary name of the right shape, else nothing.
std::string_view targetPartOf(std::string_view name) {
  constexpr std::size_t kTail = 1 + kSuffixDigits + kTemporaryEnd.size();
  if (name.size() < 1 + 1 + kTail || name.front() != '.' || !name.ends_with(kTemporaryEnd)) {
    return {};
  }
  const std::string_view tail = name.substr(name.size() - kTail);
  if (tail.front() != '.' || !isHexDigits(tail.substr(1, kSuffixDigits))) return {};
  return name.substr(1, name.size() - 1 - kTail);
}

enum class Writer { gone, alive, unknown };

// Whether the writer of a temporary still lives, as its lock shows; unknown
// for one this process may not open (another user's), which is left alone.
Writer writerOf(const std::string& path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  Descriptor fd(::open(path.c_str(), O_RDONLY | kFlags));
  if (!fd.valid()) fd = Descriptor(::open(path.c_str(), O_WRONLY | kFlags));
  if (!fd.valid()) return Writer::unknown;
  return tryLock(fd.get(), true) == 0 ? Writer::gone : Writer::alive;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int tryLock(int fd, bool exclusive) {
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno == EAGAIN ? EWOULDBLOCK : errno;
  }
}

DirectoryLock::DirectoryLock(const std::string& directory)
    : fd_(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Held only for a few calls by any holder, so waiting is short.
  while (fd_.valid() && ::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string temporaryName(const std::string& target, unsigned suffix) {
  char digits[kSuffixDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", suffix);
  return directoryOf(target) + "." + baseOf(target).substr(0, kNameKept) + "." + digits +
         std::string(kTemporaryEnd);
}

bool isTemporaryName(std::string_view name) {
  return !targetPartOf(name).empty();
}

int clearTemporariesOf(const std::string& target) {
  const std::string directory = directoryOf(target);
  const std::string kept = baseOf(target).substr(0, kNameKept);
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return 0;
  int result = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (targetPartOf(entry->d_name) != kept) continue;
    const std::string path = directory + entry->d_name;
    const Writer writer = writerOf(path);
    if (writer == Writer::gone) ::unlink(path.c_str());
    if (writer == Writer::alive) result = EWOULDBLOCK;
  }
  ::closedir(listing);
  return result;
}

RegularFile openLocked(const std::string& path, int flags, bool exclusive) {
  RegularFile opened;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    opened = openRegularFile(path, flags);
    if (opened.error != 0) return opened;
    if ((opened.error = tryLock(opened.fd.get(), exclusive)) != 0) {
      opened.fd.close();
      return opened;
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && sameFile(now, opened.info)) return opened;
  }
  opened.fd.close();
  opened.error = EWOULDBLOCK;  // the file keeps changing under us: someone writes it
  return opened;
}

RegularFile openGuarded(const std::string& target, int flags, bool exclusive) {
  DirectoryLock lock(directoryOf(target));
  RegularFile opened;
  if ((opened.error = clearTemporariesOf(target)) != 0) return opened;
  return openLocked(target, flags, exclusive);
}

}  // namespace zonedial::platform
