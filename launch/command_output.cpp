/*
 * Builds and writes the short texts a program prints in place of running: help, version and usage
 * complaints. Answers go through one checked write whose result becomes the exit status, 0 or 1,
 * while a refused command line gives 2. SIGPIPE is ignored before an answer is written, so that a
 * closed pipe comes back as a failed write.
 */
#include "launch/command_output.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "directory/home_areas.h"

namespace zonedial {

bool writeOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text) {
  // Cleared so that a failure which sets no errno isn't reported with a stale reason.
  errno = 0;
  // fwrite may only fill the buffer, so a full disk can first show at the flush; ferror also
  // catches an error left on the stream earlier.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                       std::fflush(out) == 0 && std::ferror(out) == 0;
  if (written) return true;
  // Saved before fprintf, which may change errno.
  const int error = errno;
  // A string_view need not end in a null, hence the explicit length for %.*s.
  const auto length = static_cast<int>(program.size());
  if (error != 0) {
    std::fprintf(err, "%.*s: write error: %s\n", length, program.data(), std::strerror(error));
  } else {
    std::fprintf(err, "%.*s: write error\n", length, program.data());
  }
  return false;
}

int printOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text) {
  return writeOutput(out, err, program, text) ? 0 : 1;
}

std::string versionText(std::string_view program) {
  return std::string(program) +
         " 2.0.0\n"
         "Copyright (c) 2026 The ZONEDIAL developers\n"
         "License MIT: the file LICENSE, installed as the package's copyright file.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// "  SA  Santa Ana" padded to `width`.
std::string areaEntry(const NamedCode& area, std::size_t width) {
  std::string entry = "  " + std::string(area.code);
  // Names start at column 6: "  SA" is four characters and gets two blanks.
  entry.resize(6, ' ');
  entry.append(area.name);
  // The max keeps a long name from being cut, and a width of 0 adds no trailing blanks.
  entry.resize(std::max(width, entry.size()), ' ');
  return entry;
}

}  // namespace

std::string homeAreaHelp() {
  constexpr std::size_t kHalf = kHomeAreas.size() / 2;
  constexpr std::size_t kColumn = 26;  // where the second code of a line begins
  std::string help;
  for (std::size_t i = 0; i < kHalf; ++i) {
    // Codes run down the columns: with fourteen, the first line pairs entries 0 and 7.
    help += areaEntry(kHomeAreas[i], kColumn) + areaEntry(kHomeAreas[i + kHalf], 0) + "\n";
  }
  return help;
}

void reportClosedPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

int refuseUsage(std::FILE* err, std::string_view program, std::string_view complaint) {
  const auto length = static_cast<int>(program.size());
  std::fprintf(err, "%.*s: %.*s\nTry '%.*s --help'.\n", length, program.data(),
               static_cast<int>(complaint.size()), complaint.data(), length, program.data());
  return 2;
}

std::optional<int> answerInformation(Information asked, std::string_view program,
                                     std::string (*helpText)()) {
  switch (asked) {
    case Information::help:
      reportClosedPipes();
      return printOutput(stdout, stderr, program, helpText());
    case Information::version:
      reportClosedPipes();
      return printOutput(stdout, stderr, program, versionText(program));
    case Information::none:
      // The empty result tells the caller to carry on; SIGPIPE is left as it was.
      break;
  }
  return std::nullopt;
}

}  // namespace zonedial
