// Pasted text as the keys it types, the same in every front-end that takes
// a paste (the window's clipboard, the terminal's bracketed paste). Pure.
#pragma once

#include <string_view>

#include "platform/key.h"

namespace zonedial::platform {

// The keys of pasted UTF-8 text, as if typed: up to its first line end (CR
// or LF), without the code points that code page 437 cannot show and
// without control characters, which would act as keys (Ctrl-C, Esc,
// Backspace). The line end and what follows are not typed: a paste fills
// the entry, and Enter stays the user's.
KeyQueue pasteKeys(std::string_view utf8);

}  // namespace zonedial::platform
