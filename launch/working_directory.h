// Where zonedial works: the settings and message files are those of its
// working directory. `--directory DIR` enters DIR first (as make -C does);
// `--home-directory` enters the program's own directory, $ZONEDIAL_HOME, else
// $XDG_DATA_HOME/zonedial, else ~/.local/share/zonedial, making it and the
// default settings (colour text, home area SA) where they are missing, so a
// start from a menu never meets the missing-file apology.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "launch/environment.h"
#include "launch/option_table.h"

namespace zonedial {

struct WorkingDirectoryChoice {
  enum class Kind { current, given, home };
  Kind kind = Kind::current;
  std::string given;                   // for Kind::given
  std::vector<const char*> arguments;  // argv without these options, argv[0] first
  std::string complaint;               // non-empty: refuse with status 2
};

// The two options, for the table of every program that works in a directory.
inline constexpr OptionRule kDirectoryOption = {"--directory", true, "DIR",
                                                "work in DIR: read and write the files there"};
inline constexpr OptionRule kHomeDirectoryOption = {
    "--home-directory", false, {}, "work in the program's own directory (see below)"};

// Takes --directory DIR (or --directory=DIR) and --home-directory out of the
// command line, split by the program's `table`; at most one of them.
WorkingDirectoryChoice takeDirectoryOptions(int argc, const char* const* argv,
                                            std::span<const OptionRule> table);

// The program's own directory and the directory that must already be there
// before it is made: nothing is made above the base, so a HOME that does not
// exist is never created.
struct HomePlace {
  std::string path;      // empty: there is no home directory to work in
  std::string base;      // empty: made as named, with its parents
  std::string baseName;  // the variable that gave `base`, for messages
};

// $ZONEDIAL_HOME, else $XDG_DATA_HOME/zonedial, else $HOME/.local/share/zonedial;
// relative values of HOME and XDG_DATA_HOME are ignored as the basedir rules
// say. The base is $HOME for a path inside it, else $XDG_DATA_HOME for the
// directory in it; $ZONEDIAL_HOME elsewhere is the user's own choice, made
// with its parents.
HomePlace homePlace(const EnvironmentLookup& lookup);
std::string homeDirectory(const EnvironmentLookup& lookup);  // homePlace's path

// Enters the chosen directory, preparing the home one (only below its
// base, which must exist). An empty text when that worked, else the reason,
// for a message and status 2.
std::string enterWorkingDirectory(const WorkingDirectoryChoice& choice,
                                  const EnvironmentLookup& lookup);

}  // namespace zonedial
