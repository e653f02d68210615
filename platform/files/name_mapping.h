// How a program name (code page 437, '\' or '/' between directories) finds
// its file on a host whose names are UTF-8 and case-sensitive. Pure: the
// file system is asked through PathLookup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zonedial::platform {

struct PathEntry {
  bool exists = false;
  bool directory = false;
};

class PathLookup {
 public:
  virtual ~PathLookup() = default;
  // What `path` is ("" is the current directory).
  virtual PathEntry entry(const std::string& path) const = 0;
  // The names in the directory `path` ("" is the current directory).
  virtual std::vector<std::string> names(const std::string& path) const = 0;
};

struct ResolvedName {
  std::string path;  // UTF-8, '/'-separated; relative unless the name began with a separator
  int error = 0;     // ENOTDIR for a missing directory of the path
};

// The name split at its separators, as UTF-8; empty parts dropped.
std::vector<std::string> nameParts(std::string_view name, bool& absolute);

// Each directory of the path and then the file: the exact name when it
// exists, else the one case-insensitive match when there is exactly one.
// The file itself need not exist (it is then named as typed).
ResolvedName resolveName(std::string_view name, const PathLookup& lookup);

// ASCII letters folded; other bytes compared as they are.
bool sameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zonedial::platform
