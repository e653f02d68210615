// Runs the built zonedial headless in a scratch directory, with keys on
// standard input, and parses the snapshots it writes on standard output.
// For the end-to-end tests only.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zonedial::e2e {

struct Snapshot {
  int number = 0;
  std::string event;  // pause=<N>, input, key, child or end
  int mode = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  std::array<std::string, 25> rows;   // UTF-8, trailing blanks removed; rows[0] is row 1
  std::array<std::string, 25> attrs;  // with ZONEDIAL_SNAPSHOT_ATTRS=1: two digits per cell

  const std::string& row(int r) const { return rows.at(static_cast<std::size_t>(r - 1)); }
  bool shows(std::string_view text) const;
  // The foreground and background digits of one cell, e.g. "f8".
  std::string colours(int r, int column) const;
};

struct RunResult {
  std::vector<Snapshot> snapshots;
  std::string trailing;  // standard output that is not a snapshot (a program started after us)
  std::string standardError;
  int exitStatus = -1;  // -1: killed by a signal or by the time limit
  bool timedOut = false;

  // The first snapshot at or after index `from` whose screen holds the text.
  const Snapshot* find(std::string_view text, std::size_t from = 0) const;
  std::size_t indexOf(const Snapshot* snapshot) const;
  // How many snapshots of the given event show the text.
  int count(std::string_view text, std::string_view event) const;
  const Snapshot& last() const { return snapshots.back(); }
};

// A fresh directory under the system's temporary one, removed with its contents.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const;
  void writeExecutable(const std::string& name, std::string_view script) const;
  std::optional<std::string> read(const std::string& name) const;
  // The default settings: colour text, home area SA.
  void writeSettings(std::string_view display = "C") const;

 private:
  std::filesystem::path path_;
};

struct RunOptions {
  std::map<std::string, std::string> environment;  // added to a small clean environment
  std::filesystem::path program;                   // default: the built zonedial
  std::vector<std::string> arguments;              // after the program's name
  bool attributes = false;                         // ZONEDIAL_SNAPSHOT_ATTRS=1
  int timeoutSeconds = 30;
};

std::filesystem::path builtProgram();

RunResult runBuiltProgram(const WorkDir& dir, std::string_view keys, const RunOptions& options = {});

// Parses the headless interface's standard output into snapshots and the rest.
RunResult parseSnapshots(std::string_view output, bool attributes);

// The keys that lead from start-up (text title) to the options menu.
inline constexpr std::string_view kToOptions = "99\n";

}  // namespace zonedial::e2e
