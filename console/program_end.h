// How the program ends. endProgram, Ctrl-Break, the error report and the
// hand-over throw ProgramEnd; main catches it after every resource has been
// released (terminal restored, files flushed, sound stopped), then exits or
// execs.
#pragma once

#include <string>

namespace zonedial {

struct ProgramEnd {
  enum class Reason { normal, breakKey, errorReport, handOver };
  Reason reason = Reason::normal;
  int exitStatus = 0;
  std::string stderrCopy;  // written to standard error once the terminal is restored
  std::string program;     // the host path to exec for handOver
  // Keys typed ahead but not taken, as input bytes, when the front-end read
  // them from standard input itself (headless): the next program gets them.
  std::string typedAhead;
};

}  // namespace zonedial
