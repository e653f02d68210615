// Handing typed-ahead input on to the next program. The headless front-end
// reads standard input as it arrives, so when the process execs another
// program, keys it took but did not use would be lost. relayInput gives a
// descriptor that yields those bytes first and then the rest of the source:
// dup2 it onto standard input just before the exec.
#pragma once

#include <string>

namespace zonedial::platform {

// Forks a small feeder process that writes `first` and then copies `source`
// to its end, or until the feed's reader has closed it (the feeder does not
// wait for the source's writer then). Returns the read end of the feed (close-on-exec clear, so it
// survives the exec once moved onto 0), or -1 with errno set.
int relayInput(const std::string& first, int source);

// Just before an exec: standard input yields `typedAhead` first, then what
// follows on it. Nothing changes when there is nothing typed ahead. False
// with errno set when the feed cannot be made.
bool handInputOn(const std::string& typedAhead);

}  // namespace zonedial::platform
