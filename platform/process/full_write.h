// Writing all of a text to a descriptor that may be a pipe, a terminal or an
// output left non-blocking by whoever started the program.
#pragma once

#include <string_view>

namespace zonedial::platform {

// Writes every byte of `bytes` to `fd`, going on after interrupted and
// partial writes and waiting for room when the descriptor is non-blocking.
// False when the descriptor refuses more (its reader has gone, a full disk):
// what was written stays written.
bool writeFully(int fd, std::string_view bytes);

}  // namespace zonedial::platform
