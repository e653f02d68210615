/*
 * Runs the program as a child process on scripted keys and turns what it printed into snapshots
 * that tests can search. The keys, the output and the errors pass through files in a scratch
 * directory of their own, and parsing starts only once the child has ended, so the output is read
 * in one piece. The lookups return pointers into the result's own snapshot vector, so they hold
 * only while that result lives unchanged.
 */
#include "tests/e2e_options/headless_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zonedial::e2e {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so callers that must tell missing from empty
// check for existence first.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void spill(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A final line without a line end is kept, and a final line end adds no empty line: "a\n\nb" gives
// three lines, "a\n" gives one.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Succeeds only when all five fields convert, as in "=== 3 input mode=0 cursor=16,1". The event is
// read up to the next blank, at most 63 characters to leave room for the terminator. A failed
// match may leave the snapshot partly filled, so the caller must discard it.
bool parseHeader(const std::string& line, Snapshot& snapshot) {
  char event[64] = {};
  return std::sscanf(line.c_str(), "=== %d %63s mode=%d cursor=%d,%d", &snapshot.number, event,
                     &snapshot.mode, &snapshot.cursorRow, &snapshot.cursorColumn) == 5 &&
         (snapshot.event = event, true);
}

// Kills the child when the time is up; returns its exit status or -1.
int awaitExit(pid_t pid, int timeoutSeconds, bool& timedOut) {
  // The steady clock keeps the limit right even if the system time is changed during a run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  // With WNOHANG a result of 0 means the child is still running, so this polls every 5 ms.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The flag tells this -1 from that of a child ended by some other signal. The second waitpid
      // blocks until the killed child is reaped, so no zombie stays behind.
      timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Each row is searched by itself, so text that wraps onto the next row is not found.
bool Snapshot::shows(std::string_view text) const {
  for (const auto& r : rows) {
    if (r.find(text) != std::string::npos) return true;
  }
  return false;
}

// Rows and columns count from 1 and each cell takes two characters: column 28 starts at offset 54.
// A column past the end of the line gives an empty string, while a row outside 1 to 25 throws.
std::string Snapshot::colours(int r, int column) const {
  const auto& line = attrs.at(static_cast<std::size_t>(r - 1));
  const auto at = static_cast<std::size_t>(2 * (column - 1));
  return at + 2 <= line.size() ? line.substr(at, 2) : std::string();
}

const Snapshot* RunResult::find(std::string_view text, std::size_t from) const {
  for (std::size_t i = from; i < snapshots.size(); ++i) {
    if (snapshots[i].shows(text)) return &snapshots[i];
  }
  return nullptr;
}

// The pointer must come from this result's snapshots, as one from find does; a null pointer has no
// index.
std::size_t RunResult::indexOf(const Snapshot* snapshot) const {
  return static_cast<std::size_t>(snapshot - snapshots.data());
}

int RunResult::count(std::string_view text, std::string_view event) const {
  int n = 0;
  // A snapshot counts once, however many of its rows hold the text.
  for (const auto& s : snapshots) n += s.event == event && s.shows(text);
  return n;
}

WorkDir::WorkDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
  // the real name.
  std::string pattern = (fs::temp_directory_path() / "zonedial-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

WorkDir::~WorkDir() {
  // The error code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WorkDir::write(const std::string& name, std::string_view bytes) const {
  spill(path_ / name, bytes);
}

void WorkDir::writeExecutable(const std::string& name, std::string_view script) const {
  write(name, script);
  fs::permissions(path_ / name, fs::perms::owner_all);
}

// No value means no such file; an empty string means the file exists but holds nothing.
std::optional<std::string> WorkDir::read(const std::string& name) const {
  if (!fs::exists(path_ / name)) return std::nullopt;
  return slurp(path_ / name);
}

void WorkDir::writeSettings(std::string_view display) const {
  write("Graphics.zd2", std::string(display) + "\r\n");
  write("config.zd2", "SA\r\n");
}

fs::path builtProgram() {
  return ZONEDIAL_PROGRAM;
}

RunResult parseSnapshots(std::string_view output, bool attributes) {
  RunResult result;
  const auto lines = splitLines(output);
  const std::size_t body = attributes ? 50 : 25;
  std::size_t i = 0;
  while (i < lines.size()) {
    Snapshot snapshot;
    // A block is the header plus its whole body, so with 25 rows it needs 26 lines. A header whose
    // body is cut short goes to the trailing text, and its rows follow line by line.
    if (!parseHeader(lines[i], snapshot) || i + body >= lines.size()) {
      result.trailing += lines[i] + "\n";
      ++i;
      continue;
    }
    for (std::size_t r = 0; r < 25; ++r) snapshot.rows[r] = lines[i + 1 + r];
    if (attributes) {
      // The attribute rows come after the header and the 25 text rows, hence the offset of 26.
      for (std::size_t r = 0; r < 25; ++r) snapshot.attrs[r] = lines[i + 26 + r];
    }
    result.snapshots.push_back(std::move(snapshot));
    i += body + 1;
  }
  return result;
}

RunResult runBuiltProgram(const WorkDir& dir, std::string_view keys, const RunOptions& options) {
  // Standard streams go to files outside the working directory, so they
  // neither block the child nor show up in its directory listings.
  WorkDir streams;
  spill(streams.path() / "keys", keys);
  const auto program = options.program.empty() ? builtProgram() : options.program;

  // The child gets only these variables and the ones added below, nothing from the test's own
  // environment, so runs do not depend on the caller's shell.
  std::map<std::string, std::string> environment = {
      {"PATH", "/usr/bin:/bin"},          {"HOME", dir.path().string()}, {"LANG", "C.UTF-8"},
      {"ZONEDIAL_INTERFACE", "headless"}, {"COMSPEC", "/bin/sh"},        {"ZONEDIAL_AUDIO", "off"},
  };
  if (options.attributes) environment["ZONEDIAL_SNAPSHOT_ATTRS"] = "1";
  // Applied last, so a test can replace any of the defaults.
  for (const auto& [name, value] : options.environment) environment[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers refer into the strings of entries, so they are taken only after the vector has
  // stopped growing; a reallocation would leave them dangling.
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (streams.path() / "keys").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (streams.path() / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (streams.path() / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The change of directory happens in the child alone, so the test process keeps its own.
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  std::string programPath = program.string();
  // Copied because argv needs writable characters and the options are const.
  std::vector<std::string> arguments = options.arguments;
  std::vector<char*> argv = {programPath.data()};
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number itself. The actions are released before it is checked, so
  // the throwing path frees them too.
  const int failed =
      ::posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + programPath);

  bool timedOut = false;
  // The wait must come before the files are read, or the last snapshots could still be missing.
  const int status = awaitExit(pid, options.timeoutSeconds, timedOut);
  RunResult result = parseSnapshots(slurp(streams.path() / "out"), options.attributes);
  result.standardError = slurp(streams.path() / "err");
  result.exitStatus = status;
  result.timedOut = timedOut;
  return result;
}

}  // namespace zonedial::e2e
