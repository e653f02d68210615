// The processes of a child's session, as /proc shows them. A child started
// on its own terminal leads a session of its own, and everything it starts
// (a shell's jobs each in a process group of their own) stays in it unless
// it leaves on purpose; so the session is what must end with the child.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>
#include <vector>

namespace zonedial::platform {

struct ProcessStat {
  pid_t pid = 0;
  char state = '?';  // 'Z' for a process that has ended but is not reaped yet
  pid_t group = 0;
  pid_t session = 0;
};

// One /proc/<pid>/stat line. The command name between the parentheses may
// hold anything, parentheses and blanks included. Empty when it is not one.
std::optional<ProcessStat> parseProcessStat(std::string_view line);

// Calls visit(process, context) for every live process (zombies do not
// count) that /proc shows. Allocates nothing and makes only
// async-signal-safe calls, so a process forked from a threaded program may
// use it.
using ProcessVisitor = void (*)(const ProcessStat& process, void* context);
void forEachLiveProcess(ProcessVisitor visit, void* context);

// The process groups of `session` that still hold a live process (zombies
// do not count), each once.
std::vector<pid_t> liveGroupsOfSession(pid_t session);

}  // namespace zonedial::platform
