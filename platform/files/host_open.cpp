/*
 * Owns file descriptors and opens regular files without blocking. openRegularFile checks the file
 * it has opened, not its path, so the answer holds for that very descriptor.
 */
#include "platform/files/host_open.h"

#include <fcntl.h>
#include <unistd.h>

namespace zonedial::platform {

Descriptor::~Descriptor() {
  close();
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

int Descriptor::close() {
  if (fd_ < 0) return EBADF;
  // The member is set to -1 first, so a later close() or the destructor cannot close a number the
  // system has since given to another file.
  const int result = ::close(std::exchange(fd_, -1));
  // After EINTR the descriptor is gone on Linux; nothing is left to retry.
  return result != 0 && errno != EINTR ? errno : 0;
}

RegularFile openRegularFile(const std::string& path, int flags, mode_t mode) {
  RegularFile result;
  result.fd = Descriptor(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
  if (!result.fd.valid()) {
    result.error = errno;
    return result;
  }
  if (::fstat(result.fd.get(), &result.info) != 0) {
    result.error = errno;
  } else if (S_ISDIR(result.info.st_mode)) {
    result.error = EISDIR;
  } else if (!S_ISREG(result.info.st_mode)) {
    result.error = kNotARegularFile;
  } else {
    const int status = ::fcntl(result.fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(result.fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
      result.error = errno;
    }
  }
  // The error is already stored, so closing cannot overwrite it.
  if (result.error != 0) result.fd.close();
  return result;
}

}  // namespace zonedial::platform
