// A child program on a pseudo-terminal of 80x25 whose output lands on the
// program's own screen (through ChildScreen) and whose input is our keys.
//
// How the console drives it:
//   ChildTerminal child;
//   if (int e = child.start(argv, screen, colours)) -> fail (ENOMEM/EAGAIN: short of memory)
//   while (!child.finished()) {
//     wait for keys or child.waitFd() (readable at output and at the
//     child's end; without endIsWatched() a short deadline too: a child may
//     end while something it started keeps the terminal open);
//     child.sendKey(k) for each key meant for it;
//     if (child.pump(screen)) show the screen;
//   }
// runChild (child_session.h) is that loop, ready made.
//
// The child is reaped by the time finished() is true. When the object goes,
// nothing of the child's session is left running: it is ended as end()
// says, the child reaped. Should the program itself be killed meanwhile, a
// guard (child_guard.h) ends the session the same way.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child/child_guard.h"
#include "platform/child/child_screen.h"
#include "platform/child/child_watch.h"
#include "platform/key.h"
#include "platform/video_memory.h"

struct winsize;

namespace zonedial::platform {

// How long a child's session is given to end after each signal of end().
inline constexpr std::chrono::milliseconds kEndGrace{1000};

// forkpty's shape, so tests can make the fork fail; the default is forkpty itself.
using ForkPty = std::function<pid_t(int* master, const struct winsize* size)>;

class ChildTerminal {
 public:
  explicit ChildTerminal(ForkPty forkPty = {});
  ~ChildTerminal();
  ChildTerminal(const ChildTerminal&) = delete;
  ChildTerminal& operator=(const ChildTerminal&) = delete;

  // Starts argv (argv[0] searched on PATH) with TERM=xterm on a new
  // pseudo-terminal whose screen begins as `screen`, the child's default
  // colours being `colours`. Returns 0, or the errno of the failed fork
  // (ENOMEM, EAGAIN...) or of the failed exec (ENOENT, EACCES...), in which
  // case nothing runs. Call once.
  int start(const std::vector<std::string>& argv, const VideoMemory& screen, TextColours colours);

  // Reads what the child wrote so far (a bounded amount, so a flood cannot
  // starve the keys), lands it on `screen`, and notices the child's end.
  // True when `screen` changed or the child has just finished.
  bool pump(VideoMemory& screen);

  // A key as the modes the child has set make it (key_bytes.h).
  void sendKey(Key key);
  // Pasted text, marked as a paste if the child asked for that (key_bytes.h).
  void sendPaste(std::string_view text);
  void sendBytes(std::string_view bytes);

  // Asks the child to end (SIGHUP to every process group of its session), as
  // a closed line would.
  void hangUp() { signalSession(SIGHUP); }
  // Sends `signal` to every process group of the child's session that still
  // holds a process, and SIGCONT after it so that a stopped one sees it.
  void signalSession(int signal);
  // Ends the child and everything of its session: SIGHUP, then SIGTERM and
  // then SIGKILL, each after a grace of kEndGrace in which nothing of it
  // ended; returns once nothing is left and the child is reaped, and the
  // guard is dismissed.
  void end();

  bool started() const { return pid_ > 0; }
  bool finished() const { return finished_; }
  // The descriptor to wait on for output; -1 once the line is closed.
  int masterFd() const;
  // The descriptor to wait on for output and for the child's end (see
  // ChildWatch); -1 once the line is closed.
  int waitFd() const;
  // Whether waitFd() tells the child's end; if not, pump() now and then.
  bool endIsWatched() const { return watch_.endIsWatched(); }
  // True while keys sent wait for room in the terminal's input: pump()
  // again soon to pass them on.
  bool inputHeldBack() const { return !pendingInput_.empty(); }
  // Bytes sent to the child that it has not read yet (those still waiting to
  // go included): while there are any, more keys would only queue up.
  std::size_t unreadInput() const;
  // True once the child has written anything at all.
  bool hasWritten() const { return hasWritten_; }
  // waitpid's status of the ended child.
  int exitStatus() const { return exitStatus_; }

 private:
  bool readOutput(std::size_t limit);
  void flushInput();
  void finish(int status);
  void reapWithin(int milliseconds);
  void endSession();
  bool reapedAndSessionGone();
  bool sessionGoneWithin(std::chrono::milliseconds grace);

  ForkPty forkPty_;
  std::unique_ptr<ChildScreen> screen_;
  int master_ = -1;
  // Our own hold on the terminal's other side, to see how much input is
  // waiting there. With it open the line never closes, so the child's end is
  // told by waitpid alone.
  int slave_ = -1;
  pid_t pid_ = -1;
  bool hungUp_ = false;
  bool finished_ = false;
  bool hasWritten_ = false;
  int exitStatus_ = 0;
  std::string pendingInput_;
  ChildWatch watch_;
  ChildGuard guard_;
};

}  // namespace zonedial::platform
