// Error numbers of the console operations, their fixed messages, and the one
// translation from the host's errno values. A failing console operation
// throws ConsoleFailure; the error trap in Console decides what follows.
#pragma once

#include <cstdint>
#include <string_view>

namespace zonedial {

namespace error {
inline constexpr int16_t kSyntax = 2;
inline constexpr int16_t kOutOfData = 4;
inline constexpr int16_t kIllegalFunctionCall = 5;
inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kBadFileNameOrNumber = 52;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kBadFileMode = 54;
inline constexpr int16_t kFileAlreadyOpen = 55;
inline constexpr int16_t kDiskFull = 61;
inline constexpr int16_t kInputPastEnd = 62;
inline constexpr int16_t kBadFileName = 64;
inline constexpr int16_t kPermissionDenied = 70;
inline constexpr int16_t kPathFileAccess = 75;
inline constexpr int16_t kPathNotFound = 76;
}  // namespace error

struct ConsoleFailure {
  int16_t code;
};

// The message of an error number; "Unprintable error" for one without its own.
std::string_view errorMessage(int16_t code);

// What a host errno means for the operation that met it.
enum class ErrnoContext { openInput, openOutput, write, runProgram };
int16_t errorFromErrno(int err, ErrnoContext context);

}  // namespace zonedial
