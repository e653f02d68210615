// The local-call check for one accepted entry: findCity walks the prefix
// lists of the DirectoryStream, checkLocalArea walks on to the home area's
// local-area list, showNotLocal writes the not-local line. One forward pass
// over the stream; the caller must have rewound it (askPrefix does).
#pragma once

#include "program/program.h"

namespace zonedial {

// Reads numbers until program.prefix or the terminator -26; sets cityName to
// each list's city as it begins. Gives checkLocalArea or showNotLocal.
Entry findCity(Program& program);

// Reads texts from just behind the matched prefix, passing over the lists of
// the home codes before HomeCode, and scans HomeCode's list for cityName.
// Gives showLocal or showNotLocal.
Entry checkLocalArea(Program& program);

// The prefix and "is not in your calling district!", held by a pause. Gives askPrefix.
Entry showNotLocal(Program& program);

}  // namespace zonedial
