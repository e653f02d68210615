/*
 * Picks the directory the program works in and enters it. takeDirectoryOptions splits the
 * directory options from the other arguments, and its result goes to enterWorkingDirectory, which
 * asks homeDirectory for the path when the home one was chosen. Faults come back as text, and the
 * caller must look at the complaint before using a choice, since a refused one is left half
 * filled.
 */
#include "app/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "setup/settings_files.h"

namespace zonedial {

namespace {

constexpr std::string_view kDirectoryOption = "--directory";
constexpr std::string_view kHomeOption = "--home-directory";

// A kind other than current means an option was already taken, so a second one is refused, even
// the same one again.
bool choose(WorkingDirectoryChoice& choice, WorkingDirectoryChoice::Kind kind) {
  if (choice.kind != WorkingDirectoryChoice::Kind::current) {
    choice.complaint = "give --directory or --home-directory once, not both or twice";
    return false;
  }
  choice.kind = kind;
  return true;
}

// Null, empty and relative values give an empty string, which homeDirectory treats as unset.
std::string absoluteOrEmpty(const char* value) {
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

WorkingDirectoryChoice takeDirectoryOptions(int argc, const char* const* argv) {
  WorkingDirectoryChoice choice;
  if (argc > 0) choice.arguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == kHomeOption) {
      if (!choose(choice, WorkingDirectoryChoice::Kind::home)) return choice;
    } else if (arg == kDirectoryOption || arg.starts_with("--directory=")) {
      if (!choose(choice, WorkingDirectoryChoice::Kind::given)) return choice;
      // Must come before argv[++i] below, which would otherwise step past the last argument.
      if (arg == kDirectoryOption && i + 1 >= argc) {
        choice.complaint = "--directory needs a directory";
        return choice;
      }
      // The separate form uses up the next argument whatever it looks like: --directory --version
      // takes "--version" as the directory. In the joined form, size() + 1 skips the equals sign
      // too.
      choice.given = arg == kDirectoryOption ? argv[++i] : arg.substr(kDirectoryOption.size() + 1);
      if (choice.given.empty()) {
        choice.complaint = "--directory needs a directory";
        return choice;
      }
    } else {
      choice.arguments.push_back(argv[i]);
    }
  }
  return choice;
}

std::string homeDirectory(const EnvironmentLookup& lookup) {
  const char* own = lookup("ZONEDIAL_HOME");
  // Unlike XDG_DATA_HOME, a relative value is taken as it stands.
  if (own != nullptr && own[0] != '\0') return own;
  const std::string data = absoluteOrEmpty(lookup("XDG_DATA_HOME"));
  if (!data.empty()) return data + "/zonedial";
  const char* home = lookup("HOME");
  return std::string(home != nullptr ? home : "") + "/.local/share/zonedial";
}

std::string enterWorkingDirectory(const WorkingDirectoryChoice& choice,
                                  const EnvironmentLookup& lookup) {
  using Kind = WorkingDirectoryChoice::Kind;
  if (choice.kind == Kind::current) return {};
  const std::string path = choice.kind == Kind::given ? choice.given : homeDirectory(lookup);
  // The home directory is made with its missing parents; a given one must exist already, or chdir
  // fails.
  if (choice.kind == Kind::home) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return "cannot make " + path + ": " + error.message();
  }
  if (::chdir(path.c_str()) != 0) return "cannot enter " + path + ": " + std::strerror(errno);
  // Done after chdir, so "." is the directory just entered, even when path was relative.
  if (choice.kind == Kind::home) {
    if (int error = setup::writeMissingSettings(".", {"C", "SA"})) {
      return "cannot write the default settings in " + path + ": " + std::strerror(error);
    }
  }
  return {};
}

}  // namespace zonedial
