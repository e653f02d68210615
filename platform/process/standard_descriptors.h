// Standard input, output and error as a program expects them. Started with
// one of them closed (`zonedial <&-`), the first descriptor the program
// opens would become it: a signal pipe read as the keyboard, a sound file
// written as the screen. Call at the very start of main, before anything
// opens a descriptor.
#pragma once

namespace zonedial::platform {

// Opens /dev/null onto each of 0, 1 and 2 that is closed (read-only for 0,
// write-only for 1 and 2), so a closed input reads as its end and a closed
// output takes what is written. False when /dev/null cannot be opened.
bool openClosedStandardDescriptors();

}  // namespace zonedial::platform
