// How notepads in several processes keep off each other's message files. A
// writer that replaces a file holds an exclusive flock on the old file and on
// its temporary (which becomes the file at its first commit); one that adds
// to a file holds a shared one. So two adders share a file, and anyone else
// is refused with EWOULDBLOCK. A temporary of a file that does not exist yet
// says, by its lock, whether its writer still lives: a dead one is removed.
// Checking and creating happen under a short lock on the directory, so two
// processes cannot both find a name free. Where flock does nothing (the web
// build), nothing is refused.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/host_open.h"

namespace zonedial::platform {

// flock(2) without waiting: errno or 0; EWOULDBLOCK while another holds a lock
// that conflicts.
int tryLock(int fd, bool exclusive);

// An exclusive lock on a directory, held while it lives; none when the
// directory cannot be opened.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);  // "" is "."

 private:
  Descriptor fd_;
};

// The directory part of a path, with its '/', or "".
std::string directoryOf(const std::string& path);

// The name of a temporary for `target`, beside it: "." + the target's name +
// "." + eight hexadecimal digits + ".tmp".
std::string temporaryName(const std::string& target, unsigned suffix);
// Whether a file name (no directory) is one that temporaryName makes.
bool isTemporaryName(std::string_view name);

// Removes the temporaries of `target` whose writers are gone. EWOULDBLOCK when
// one is still written (someone replaces `target`), else 0.
int clearTemporariesOf(const std::string& target);

// openRegularFile with a lock taken without waiting on the file that `path`
// names once the lock is held (a file renamed away meanwhile is opened again).
RegularFile openLocked(const std::string& path, int flags, bool exclusive);

// Opens `target` for a writer or an adder: under the directory's lock,
// refused with EWOULDBLOCK while someone replaces it, dead temporaries
// removed, then openLocked.
RegularFile openGuarded(const std::string& target, int flags, bool exclusive);

}  // namespace zonedial::platform
