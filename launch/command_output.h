// What zonedial and zonedial-setup write before any screen is up: the answer
// to --help or --version, and the complaint about a command line they refuse.
#pragma once

#include <cstdio>
#include <string_view>

namespace zonedial {

// Writes `text` to `out` and flushes it. A write that fails (a full disk,
// a closed pipe) is an error: "PROGRAM: write error: REASON" on `err`, and 1;
// else 0. The caller returns the result as its exit status.
int printOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text);

// "PROGRAM: COMPLAINT" and a hint to PROGRAM --help on `err`; returns 2, the
// exit status of a usage error.
int refuseUsage(std::FILE* err, std::string_view program, std::string_view complaint);

}  // namespace zonedial
