#include "platform/child/session_processes.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

std::vector<pid_t> liveGroupsOfSession(pid_t session) {
  std::vector<pid_t> groups;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    std::ifstream file(entry.path() / "stat");
    std::string line;
    // A process that ended meanwhile has no file any more: it does not count.
    if (!std::getline(file, line)) continue;
    const auto stat = parseProcessStat(line);
    if (!stat || stat->session != session || stat->state == 'Z') continue;
    if (std::find(groups.begin(), groups.end(), stat->group) == groups.end()) {
      groups.push_back(stat->group);
    }
  }
  return groups;
}

}  // namespace zonedial::platform
