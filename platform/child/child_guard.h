// A guard that ends a child's processes when the program ends without
// ending them itself: killed by SIGKILL, or crashed. The orderly ends
// (ChildTerminal::end, OwnTerminalChild::hangUp) need no guard; a SIGKILL
// gives the program no chance, and a child that ignores the hang-up of its
// closed terminal (nohup, trap '' HUP) would otherwise live on.
//
// The guard is a tiny process forked when the child starts. It holds the read
// end of a pipe whose write end only the program holds (close-on-exec, so no
// child inherits it), ignores the signals that end the program in order, and
// sleeps in a read until the pipe says what happened: a byte from dismiss()
// (the program ended the child itself) and it exits at once; the end of the
// pipe (the program is gone) and it gives every process group of the child's
// session, or the child's own group, SIGHUP, then SIGTERM and SIGKILL a
// second apart, as the orderly end does, and exits when none is left. It never
// spins, and it is reaped by dismiss(), or by init once the program is gone.
#pragma once

#include <sys/types.h>

namespace zonedial::platform {

class ChildGuard {
 public:
  // What the guard ends: the child's session (a child on a terminal of its
  // own leads one) or the child's process group.
  enum class Scope { session, group };

  ChildGuard() = default;
  ~ChildGuard() { dismiss(); }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  // Starts guarding the session or group `id` (the child's pid). Returns 0,
  // or the errno of the failed pipe or fork: the child then runs unguarded,
  // and the orderly ends still end it.
  int watch(pid_t id, Scope scope);

  // Call once the child's processes are gone (or ended by the program): the
  // guard exits at once and is reaped. Does nothing when not watching.
  void dismiss();

  // The guard's pid while it watches, else -1.
  pid_t pid() const { return guard_; }

 private:
  pid_t guard_ = -1;
  int tell_ = -1;  // the pipe's write end
};

}  // namespace zonedial::platform
