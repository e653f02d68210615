// Handing typed-ahead input on to the next program. The headless front-end
// reads standard input as it arrives, so when the process execs another
// program, keys it took but did not use would be lost. relayInput gives a
// descriptor that yields those bytes first and then the rest of the source:
// dup2 it onto standard input just before the exec.
#pragma once

#include <string>

namespace zonedial::platform {

// Forks a small feeder process that writes `first` and then copies `source`
// to its end. Returns the read end of the feed (close-on-exec clear, so it
// survives the exec once moved onto 0), or -1 with errno set.
int relayInput(const std::string& first, int source);

}  // namespace zonedial::platform
