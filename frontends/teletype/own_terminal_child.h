// A child program run the way the system's own shell runs one: on the
// program's terminal, in a process group of its own that is the terminal's
// foreground while it runs (so Ctrl-C, Ctrl-\ and Ctrl-Z reach it and not
// the program), writing to the program's own standard output and error.
// Its standard input is the terminal, or a pipe that the caller feeds when
// the program's input is not a terminal.
//
// The object owns the child: one still running when it goes is hung up
// (SIGHUP to its group, then SIGTERM and SIGKILL after a short grace) and
// reaped, and the terminal's foreground comes back to the program. Should
// the program itself be killed, a guard (child_guard.h) ends the child's
// group the same way.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/child/child_guard.h"

namespace zonedial::platform {

class OwnTerminalChild {
 public:
  OwnTerminalChild() = default;
  ~OwnTerminalChild();
  OwnTerminalChild(const OwnTerminalChild&) = delete;
  OwnTerminalChild& operator=(const OwnTerminalChild&) = delete;

  // Starts argv (argv[0] searched on PATH). With `feed`, the child reads a
  // new pipe (feedFd()); else it reads `terminal`, whose foreground it gets.
  // Returns 0, or the errno of the failed start, in which case nothing runs.
  int start(const std::vector<std::string>& argv, int terminal, bool feed);

  // The pipe's write end; -1 without a feed or once closed.
  int feedFd() const { return feedWrite_; }
  void closeFeed();
  // Bytes written to the feed that the child has not read yet.
  std::size_t unreadFeed() const;
  // Once the child has ended: the bytes it left unread in the feed.
  std::string takeUnreadFeed();

  // Readable once the child has ended; -1 where the system has no such
  // descriptor (then look with finished() now and then).
  int endFd() const { return pidFd_; }
  // True once the child has ended and been reaped.
  bool finished();

  void hangUp();

 private:
  void takeTerminalBack();
  void reaped();  // the child has ended: the terminal and the guard are done with

  pid_t pid_ = -1;
  int pidFd_ = -1;
  int terminal_ = -1;
  bool foreground_ = false;
  int feedWrite_ = -1;
  int feedRead_ = -1;  // our hold on the read end, to see what is unread
  bool finished_ = false;
  ChildGuard guard_;
};

}  // namespace zonedial::platform
