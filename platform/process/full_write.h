// Writing all of a text to a descriptor that may be a pipe, a terminal or an
// output left non-blocking by whoever started the program.
#pragma once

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
  explicit ProgramOutput(int fd) : fd_(fd) {}

  // Writes all of `bytes`, unless an earlier write failed.
  void write(std::string_view bytes);

  // The errno of the first write that failed, or 0.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace zonedial::platform
