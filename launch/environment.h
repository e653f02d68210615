// How the programs read their environment: through a lookup handed in, so
// the code that interprets the variables stays pure and testable.
#pragma once

#include <functional>

namespace zonedial {

// The value of one environment variable, or nullptr when it is unset
// (std::getenv in the programs, a table in tests).
using EnvironmentLookup = std::function<const char*(const char*)>;

}  // namespace zonedial
