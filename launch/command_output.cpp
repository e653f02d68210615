#include "launch/command_output.h"

#include <cerrno>
#include <cstring>

namespace zonedial {

int printOutput(std::FILE* out, std::FILE* err, std::string_view program, std::string_view text) {
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  if (written) return 0;
  const int error = errno;
  const auto length = static_cast<int>(program.size());
  if (error != 0) {
    std::fprintf(err, "%.*s: write error: %s\n", length, program.data(), std::strerror(error));
  } else {
    std::fprintf(err, "%.*s: write error\n", length, program.data());
  }
  return 1;
}

int refuseUsage(std::FILE* err, std::string_view program, std::string_view complaint) {
  const auto length = static_cast<int>(program.size());
  std::fprintf(err, "%.*s: %.*s\nTry '%.*s --help'.\n", length, program.data(),
               static_cast<int>(complaint.size()), complaint.data(), length, program.data());
  return 2;
}

}  // namespace zonedial
