// How the process's environment is handed to what reads it: a lookup by
// name that answers null for a variable that is not set, so tests can give
// their own table and only a main passes std::getenv.
#pragma once

#include <functional>

namespace zonedial {

using EnvironmentLookup = std::function<const char*(const char*)>;

}  // namespace zonedial
