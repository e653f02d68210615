/*
 * Replaces the running process by another program through execv and turns a failed exec's errno
 * into a message. handOver returns only on failure, and execFailureReport can then word what it
 * returned.
 */
#include "launch/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "launch/session_options.h"
#include "platform/child/input_relay.h"

namespace zonedial {

std::string programBeside(std::string_view name) {
  return (std::filesystem::path(selfExecutable()).parent_path() / name).string();
}

int handOver(std::string_view self, const std::vector<std::string>& arguments,
             const std::string& typedAhead) {
  // These pointers borrow the strings in arguments, which must hold at least the program's path;
  // execv needs the null at the end.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A successful exec discards whatever stdio still buffers.
  std::fflush(nullptr);
  // Keys typed ahead belong to the next program; without a feed they would be lost.
  if (!platform::handInputOn(typedAhead)) {
    std::perror((std::string(self) + ": typed-ahead keys").c_str());
  }
  ::execv(argv[0], argv.data());
  return errno;
}

std::string execFailureReport(int err) {
  switch (err) {
    case ENOMEM:
    case E2BIG:
      return "\nrun-time error R6005\n- not enough memory on exec\n";
    case ENOEXEC:
    case EACCES:
    case ELIBBAD:
      return "\nrun-time error R6006\n- bad format on exec\n";
    default:
      return "\nrun-time error R6007\n- bad environment on exec\n";
  }
}
}  // namespace zonedial
