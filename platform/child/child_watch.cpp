#include "platform/child/child_watch.h"

#include <sys/epoll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

namespace zonedial::platform {

namespace {

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

bool watchReadable(int set, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  return epoll_ctl(set, EPOLL_CTL_ADD, fd, &event) == 0;
}

}  // namespace

ChildWatch::ChildWatch(int masterFd, pid_t child) : master_(masterFd) {
  Descriptor pidfd(openPidfd(child));
  if (!pidfd.valid()) return;
  Descriptor set(epoll_create1(EPOLL_CLOEXEC));
  if (!set.valid() || !watchReadable(set.get(), master_) || !watchReadable(set.get(), pidfd.get()))
    return;
  pidfd_ = std::move(pidfd);
  set_ = std::move(set);
}

}  // namespace zonedial::platform
