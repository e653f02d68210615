/*
 * Turns a typed name into a host path by splitting it and walking its parts from left to right,
 * asking the PathLookup at each step. Every part is looked up in the directory found so far, so a
 * corrected case carries on into the rest of the path.
 */
#include "platform/files/name_mapping.h"

#include <cerrno>

#include "platform/codes/cp437.h"

namespace zonedial::platform {
namespace {

char foldCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string joinPath(const std::string& directory, const std::string& part) {
  if (directory.empty()) return part;
  // Keeps the root from doubling its slash: "/" and "a" give "/a".
  if (directory.back() == '/') return directory + part;
  return directory + "/" + part;
}

// The one entry of `directory` matching `part` without regard to case, or "".
std::string uniqueMatch(const std::string& directory, const std::string& part,
                        const PathLookup& lookup, bool mustBeDirectory) {
  std::string found;
  int matches = 0;
  for (const std::string& candidate : lookup.names(directory)) {
    if (!sameIgnoringCase(candidate, part)) continue;
    // Within a path a file cannot compete: for "Data", a file "DATA" beside a directory "data"
    // still leaves one match.
    if (mustBeDirectory && !lookup.entry(joinPath(directory, candidate)).directory) continue;
    found = candidate;
    ++matches;
  }
  // Two matches count as none, rather than picking one by listing order.
  return matches == 1 ? found : std::string();
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

std::vector<std::string> nameParts(std::string_view name, bool& absolute) {
  absolute = !name.empty() && (name.front() == '/' || name.front() == '\\');
  std::vector<std::string> parts;
  std::string part;
  for (const char byte : name) {
    if (byte == '/' || byte == '\\') {
      // Skips the empty parts that leading or doubled separators leave: "\a//b" gives "a" and "b".
      if (!part.empty()) parts.push_back(cp437ToUtf8(part));
      part.clear();
    } else {
      part += byte;
    }
  }
  if (!part.empty()) parts.push_back(cp437ToUtf8(part));
  return parts;
}

ResolvedName resolveName(std::string_view name, const PathLookup& lookup) {
  bool absolute = false;
  const std::vector<std::string> parts = nameParts(name, absolute);
  std::string path = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    const std::string exact = joinPath(path, part);
    if (part == ".") continue;
    if (part == "..") {
      // Kept in the path unresolved, for the host to follow.
      path = exact;
      continue;
    }
    const PathEntry entry = lookup.entry(exact);
    if (entry.exists && (last || entry.directory)) {
      path = exact;
      continue;
    }
    // An exact name that is a file ends the walk; no other case is tried.
    if (!last && entry.exists) return {exact, ENOTDIR};
    const std::string match = uniqueMatch(path, part, lookup, !last);
    if (!match.empty()) {
      path = joinPath(path, match);
    } else if (last) {
      // Kept as typed, so that an open can create it.
      path = exact;
    } else {
      return {exact, ENOTDIR};
    }
  }
  return {path.empty() ? "." : path, 0};
}

}  // namespace zonedial::platform
