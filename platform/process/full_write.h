// Writing all of a text to a descriptor that may be a pipe, a terminal or an
// output left non-blocking by whoever started the program.
#pragma once

#include <poll.h>

#include <string_view>

namespace zonedial::platform {

// Writes every byte of `bytes` to `fd`, going on after interrupted and
// partial writes and waiting for room when the descriptor is non-blocking.
// 0 when all of it went; else the errno of the write that was refused (its
// reader has gone, a full disk): what was written before stays written.
int writeFully(int fd, std::string_view bytes);

// The descriptor a front-end writes the program's output to (the headless
// snapshots, the teletype's lines). The first write that fails is kept and
// nothing is written after it: the output is gone, and the front-end's next
// wait reports the error so the program ends in order. The descriptor
// belongs to the caller.
class ProgramOutput {
 public:
  explicit ProgramOutput(int fd);

  // Writes all of `bytes`, unless an earlier write failed.
  void write(std::string_view bytes);

  // The errno of the first write that failed, or 0.
  int error() const { return error_; }

  // For the front-end's poll while it waits for keys: on a pipe it wakes
  // when the reader has gone, so the program ends then and not at some later
  // write; on any other output (or once failed) it never wakes.
  pollfd readerWatch() const;
  // What that poll said of it: the reader gone is EPIPE, as a write would say.
  void noticed(const pollfd& watched);

 private:
  int fd_;
  bool pipe_;
  int error_ = 0;
};

}  // namespace zonedial::platform
