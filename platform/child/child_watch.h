// One descriptor that becomes readable when a child writes to its terminal
// or ends: an epoll set of the terminal's master side and a pidfd of the
// child. Waiting on it, the program sleeps until either happens, even when
// something the child left behind keeps the terminal open.
//
// Where the kernel has no pidfd (before Linux 5.3) or epoll fails, fd() is
// the master side alone and endIsWatched() false: the caller must then look
// for the child's end now and then.
#pragma once

#include <sys/types.h>

#include "platform/files/host_open.h"

namespace zonedial::platform {

class ChildWatch {
 public:
  ChildWatch() = default;
  ChildWatch(int masterFd, pid_t child);

  int fd() const { return set_.valid() ? set_.get() : master_; }
  bool endIsWatched() const { return set_.valid(); }

 private:
  int master_ = -1;  // not ours
  Descriptor pidfd_;
  Descriptor set_;
};

}  // namespace zonedial::platform
