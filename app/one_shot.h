// The answers zonedial gives straight from its command line, with no screen,
// interface or sound: `--check PREFIX...` (is each call local?) and `--list`
// (every local city with its prefixes), as text or, with `--json`, as JSON.
// The home area is `--home CODE`, else config.zd2 read as the start-up reads
// it. The answers come from directory/'s lookup, the one the screens use.
//
// Exit status as grep gives it: 0 every prefix local, 1 some prefix not local
// or not a prefix, 2 a usage error (a bad argument among them), no home area,
// or an answer that could not be written.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zonedial {

struct OneShotRequest {
  enum class Kind { check, list };
  Kind kind = Kind::check;
  std::vector<std::string> prefixes;  // for check, as typed
  std::optional<std::string> home;    // from --home, checked against the fourteen codes
  bool json = false;
};

struct OneShotCommand {
  bool wanted = false;    // --check or --list (or one of their options) is on the line
  std::string complaint;  // non-empty: refuse with status 2
  OneShotRequest request;
};

// Looks for --check, --list, --json and --home (also --home=CODE). When none
// is there, `wanted` is false and the command line is the session's. When
// one is, every other argument must belong to them: with --check, the
// arguments that are no options (launch/option_table.h) are its prefixes.
// A --home code is taken in capitals or small letters and kept in capitals.
OneShotCommand parseOneShot(int argc, const char* const* argv);

struct OneShotResult {
  std::string out;  // standard output
  std::string err;  // standard error, one line per complaint
  int status = 0;
};

struct SettingsHome {
  std::optional<std::string> code;  // config.zd2's first item
  std::string problem;              // why there is none, when the file is there but unreadable
};

// The answers for a home code: request.home when given, else config.zd2's
// value (any text, taken as the screens take it). Without either, the
// complaint names both ways.
OneShotResult answerOneShot(const OneShotRequest& request, const SettingsHome& settings);

// config.zd2 of the working directory, opened and read as the start-up does.
SettingsHome readSettingsHome();

// The whole one-shot run: the complaint, or the answers for the home area
// of --home or config.zd2, written out; gives the exit status.
int runOneShot(const OneShotCommand& command);

}  // namespace zonedial
