// What zonedial and zonedial-setup write before any screen is up: the answer
// to --help or --version, and the complaint about a command line they refuse.
// The parts of the texts both programs share are here, so they say the same.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "launch/session_options.h"

namespace zonedial {

// Writes `text` to `out` and flushes it; true when all of it went out. A
// write that fails (a full disk, a closed pipe while SIGPIPE is ignored) is
// reported as "PROGRAM: write error: REASON" on `err`, and false.
bool writeOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text);

// writeOutput for --help and --version: 0 when written, else 1, the
// caller's exit status.
int printOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text);

// Makes a closed pipe a write error to report rather than a silent end by
// SIGPIPE: for the programs that print their answer and end.
void reportClosedPipes();

// "PROGRAM 2.0.0", the copyright line, the licence and that there is no
// warranty: the --version text.
std::string versionText(std::string_view program);

// The answer to --help (`helpText`'s) or --version when `asked` is one of
// them: the exit status; nothing when neither was asked for.
std::optional<int> answerInformation(Information asked, std::string_view program,
                                     std::string (*helpText)());

// The fourteen home codes with their cities, two to a line, for --help.
std::string homeAreaHelp();

// "PROGRAM: COMPLAINT" and a hint to PROGRAM --help on `err`; returns 2, the
// exit status of a usage error.
int refuseUsage(std::FILE* err, std::string_view program, std::string_view complaint);

}  // namespace zonedial
