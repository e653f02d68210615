/*
 * Takes the directory options off the command line, works out where the program's own directory
 * lies and moves the process into the chosen one. Parsing only records a choice; the file system
 * is touched when that choice is passed to enterWorkingDirectory. For the home choice the base is
 * checked first, then the directory is made, entered and filled with missing settings. Failures
 * come back as text, and an empty text means success.
 */
#include "launch/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/codes/message_value.h"
#include "settings/settings_files.h"

namespace zonedial {

namespace {

// Kind::current doubles as "nothing chosen yet", so any second option is refused, even a repeat of
// the first.
bool choose(WorkingDirectoryChoice& choice, WorkingDirectoryChoice::Kind kind) {
  if (choice.kind != WorkingDirectoryChoice::Kind::current) {
    choice.complaint = "give --directory or --home-directory once, not both or twice";
    return false;
  }
  choice.kind = kind;
  return true;
}

std::string absoluteOrEmpty(const char* value) {
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

// True when `path` is `directory` or lies below it (by the names alone).
bool inside(const std::filesystem::path& path, const std::filesystem::path& directory) {
  // With directory /h, /h/x gives "x" and /h itself gives ".", both inside; /d/x gives "../d/x". A
  // relative path against an absolute directory gives an empty result and counts as outside.
  const auto relative = path.lexically_normal().lexically_relative(directory.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

// The reason `base` cannot hold the program's directory, or empty.
std::string baseProblem(const HomePlace& place) {
  if (place.base.empty()) return {};
  std::error_code error;
  if (std::filesystem::is_directory(place.base, error)) return {};
  const char* what =
      std::filesystem::exists(place.base, error) ? "is not a directory" : "does not exist";
  return place.baseName + " " + place.base + " " + what + "; not making " + place.path;
}

}  // namespace

WorkingDirectoryChoice takeDirectoryOptions(int argc, const char* const* argv,
                                            std::span<const OptionRule> table) {
  WorkingDirectoryChoice choice;
  int kept = 0;  // argv before this is in choice.arguments or taken here
  for (const Argument& arg : splitArguments(table, argc, argv)) {
    // A --directory without its value must be caught here too, to reach the complaint below.
    const bool option =
        arg.kind == Argument::Kind::option || arg.kind == Argument::Kind::missingValue;
    if (!option || (arg.name != kDirectoryOption.name && arg.name != kHomeDirectoryOption.name))
      continue;
    // Copies the stretch since the last option taken. For "zonedial --directory d --version" this
    // copies argv[0], kept becomes 3, and the copy after the loop adds --version.
    choice.arguments.insert(choice.arguments.end(), argv + kept, argv + arg.first);
    kept = arg.first + arg.count;
    const bool home = arg.name == kHomeDirectoryOption.name;
    if (!choose(choice,
                home ? WorkingDirectoryChoice::Kind::home : WorkingDirectoryChoice::Kind::given)) {
      return choice;
    }
    if (home) continue;
    choice.given = arg.value;
    if (choice.given.empty()) {
      choice.complaint = "--directory needs a directory";
      return choice;
    }
  }
  choice.arguments.insert(choice.arguments.end(), argv + kept, argv + argc);
  return choice;
}

HomePlace homePlace(const EnvironmentLookup& lookup) {
  const std::string home = absoluteOrEmpty(lookup("HOME"));
  // Whatever lies in the user's home needs that home to be there already.
  const auto placed = [&home](std::string path, std::string base, std::string baseName) {
    // HOME replaces the caller's base: with HOME=/h and XDG_DATA_HOME=/h/.data the base is /h, so
    // a missing .data can still be made.
    if (!home.empty() && inside(path, home)) return HomePlace{std::move(path), home, "HOME"};
    return HomePlace{std::move(path), std::move(base), std::move(baseName)};
  };
  const char* own = lookup("ZONEDIAL_HOME");
  if (own != nullptr && own[0] != '\0') return placed(own, {}, {});
  const std::string data = absoluteOrEmpty(lookup("XDG_DATA_HOME"));
  if (!data.empty()) return placed(data + "/zonedial", data, "XDG_DATA_HOME");
  if (home.empty()) return {{}, {}, "HOME"};
  return placed(home + "/.local/share/zonedial", home, "HOME");
}

std::string homeDirectory(const EnvironmentLookup& lookup) {
  return homePlace(lookup).path;
}

std::string enterWorkingDirectory(const WorkingDirectoryChoice& choice,
                                  const EnvironmentLookup& lookup) {
  using Kind = WorkingDirectoryChoice::Kind;
  if (choice.kind == Kind::current) return {};
  const HomePlace place = choice.kind == Kind::home ? homePlace(lookup) : HomePlace{};
  const std::string path = choice.kind == Kind::given ? choice.given : place.path;
  if (choice.kind == Kind::home) {
    if (path.empty()) return "no home directory: HOME is not set (or not an absolute path)";
    // Must come before create_directories, which would make a missing base along with everything
    // below it.
    if (std::string problem = baseProblem(place); !problem.empty()) return problem;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return "cannot make " + path + ": " + error.message();
  }
  if (::chdir(path.c_str()) != 0) {
    return "cannot enter " + platform::quotedWhole(path) + ": " + std::strerror(errno);
  }
  if (choice.kind == Kind::home) {
    // The process is already inside, so "." is needed: a relative path would now be looked up
    // below itself.
    if (int error = writeMissingSettings(".", kDefaultSettings)) {
      return "cannot write the default settings in " + path + ": " + std::strerror(error);
    }
  }
  return {};
}

}  // namespace zonedial
