// Opening host files so that nothing ever waits or spins: a FIFO without a
// writer blocks open() for ever, and a device such as /dev/zero feeds reads
// without end. Files are opened without waiting and only regular files are
// kept; the rest is refused with one errno, so the caller can report it as
// one error.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

namespace zonedial::platform {

// A file descriptor that is closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and says how that went (a late write error shows here); errno or 0.
  int close();

 private:
  int fd_ = -1;
};

// What refuses a file that is not a regular file (a FIFO, socket or device);
// a directory is refused with EISDIR.
inline constexpr int kNotARegularFile = ENXIO;

struct RegularFile {
  Descriptor fd;        // not valid on failure
  struct stat info {};  // of the open file
  int error = 0;        // errno; 0 on success
};

// open(2) of `path` with `flags` (O_CLOEXEC and O_NOCTTY added) that never
// waits: it opens with O_NONBLOCK, looks at what it opened, refuses anything
// but a regular file, and clears O_NONBLOCK again for the regular file.
RegularFile openRegularFile(const std::string& path, int flags, mode_t mode = 0666);

}  // namespace zonedial::platform
