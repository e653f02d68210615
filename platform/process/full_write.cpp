#include "platform/process/full_write.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zonedial::platform {

int writeFully(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    if (n < 0) return errno;
    // A write that takes nothing of a text not empty will not take the rest.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {

bool isPipe(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

}  // namespace

ProgramOutput::ProgramOutput(int fd) : fd_(fd), pipe_(isPipe(fd)) {}

void ProgramOutput::write(std::string_view bytes) {
  if (error_ == 0) error_ = writeFully(fd_, bytes);
}

pollfd ProgramOutput::readerWatch() const {
  // No events asked: a pipe's writing end reports POLLERR once no reader is left.
  return pollfd{pipe_ && error_ == 0 ? fd_ : -1, 0, 0};
}

void ProgramOutput::noticed(const pollfd& watched) {
  if (watched.fd == fd_ && error_ == 0 && (watched.revents & POLLERR) != 0) error_ = EPIPE;
}

}  // namespace zonedial::platform
