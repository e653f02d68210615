// The hand-over of the process to another program: zonedial to its setup
// program and back. The keys typed ahead go on to the next program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zonedial {

// The program `name` in the directory of the running one, never one found on PATH.
std::string programBeside(std::string_view name);

// Replaces this process by arguments[0] run with `arguments`, after
// flushing every stdio stream and handing the keys typed ahead on to it (a
// failure to do that is told on standard error after "SELF: "). Returns
// only when the exec failed, with its errno.
int handOver(std::string_view self, const std::vector<std::string>& arguments,
             const std::string& typedAhead);

// The loader's two lines, between line ends, for an exec that failed with `err`.
std::string execFailureReport(int err);

}  // namespace zonedial
