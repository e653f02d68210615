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
  pidfd_ = openPidfd(child);
  if (pidfd_ < 0) return;
  set_ = epoll_create1(EPOLL_CLOEXEC);
  if (set_ >= 0 && watchReadable(set_, master_) && watchReadable(set_, pidfd_)) return;
  release();
  master_ = masterFd;
}

ChildWatch::~ChildWatch() {
  release();
}

ChildWatch::ChildWatch(ChildWatch&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      pidfd_(std::exchange(other.pidfd_, -1)),
      set_(std::exchange(other.set_, -1)) {}

ChildWatch& ChildWatch::operator=(ChildWatch&& other) noexcept {
  if (this != &other) {
    release();
    master_ = std::exchange(other.master_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    set_ = std::exchange(other.set_, -1);
  }
  return *this;
}

void ChildWatch::release() {
  if (set_ >= 0) close(set_);
  if (pidfd_ >= 0) close(pidfd_);
  set_ = -1;
  pidfd_ = -1;
  master_ = -1;
}

}  // namespace zonedial::platform
