#include "platform/child/session_processes.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace zonedial::platform {

namespace {

// Reads a whole number at the front of `text` and the one blank after it.
bool takeNumber(std::string_view& text, pid_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return true;
}

// One /proc entry: a live process's stat line, handed to `visit`. A process
// that ended meanwhile has no file any more: it does not count.
void visitProcess(int proc, const char* name, ProcessVisitor visit, void* context) {
  char path[32];
  std::size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    if (name[length] < '0' || name[length] > '9' || length >= 20) return;
  }
  if (length == 0) return;
  std::memcpy(path, name, length);
  std::memcpy(path + length, "/stat", 6);
  const int file = openat(proc, path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  // The fields we need come early, after a name of at most 16 bytes.
  char line[512];
  ssize_t got = 0;
  do {
    got = read(file, line, sizeof line);
  } while (got < 0 && errno == EINTR);
  close(file);
  if (got <= 0) return;
  const auto stat = parseProcessStat(std::string_view(line, static_cast<std::size_t>(got)));
  if (stat && stat->state != 'Z') visit(*stat, context);
}

}  // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view line) {
  ProcessStat stat;
  std::string_view rest = line;
  if (!takeNumber(rest, stat.pid)) return std::nullopt;
  // The name ends at the last parenthesis: the name itself may hold one.
  const auto open = rest.find('(');
  const auto close = rest.rfind(')');
  if (open != 0 || close == std::string_view::npos) return std::nullopt;
  rest.remove_prefix(close + 1);
  // " S ppid pgrp session ..."
  if (rest.size() < 3 || rest[0] != ' ' || rest[2] != ' ') return std::nullopt;
  stat.state = rest[1];
  rest.remove_prefix(3);
  pid_t parent = 0;
  if (!takeNumber(rest, parent) || !takeNumber(rest, stat.group) ||
      !takeNumber(rest, stat.session)) {
    return std::nullopt;
  }
  return stat;
}

void forEachLiveProcess(ProcessVisitor visit, void* context) {
  const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return;
  alignas(8) char entries[4096];
  while (true) {
    const long got = syscall(SYS_getdents64, proc, entries, sizeof entries);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      // A linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
      unsigned short length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      visitProcess(proc, entries + at + 19, visit, context);
      at += length;
    }
  }
  close(proc);
}

std::vector<pid_t> liveGroupsOfSession(pid_t session) {
  struct Gathered {
    pid_t session;
    std::vector<pid_t> groups;
  } gathered{session, {}};
  forEachLiveProcess(
      [](const ProcessStat& process, void* context) {
        auto& into = *static_cast<Gathered*>(context);
        if (process.session != into.session) return;
        if (std::find(into.groups.begin(), into.groups.end(), process.group) == into.groups.end()) {
          into.groups.push_back(process.group);
        }
      },
      &gathered);
  return gathered.groups;
}

}  // namespace zonedial::platform
