// The numeric keypad as a terminal in application keypad mode sends it:
// ESC O and a letter per key, xterm's letters (p-y the digits 0-9, M Enter,
// j * k + l , m - n . o / X =). The key decoders use this table to give
// such a key its meaning to the program (what the key types) and to keep
// its letter for a child program that asks for the keypad's own form.
#pragma once

#include <optional>

#include "platform/key.h"

namespace zonedial::platform {

// The keypad key whose application form is ESC O `letter`; nullopt for a
// letter that names no keypad key.
std::optional<Key> keypadKey(char letter);

// The letters keypadKey knows, for a decoder that registers each sequence.
inline constexpr char kKeypadLetters[] = "pqrstuvwxyMjklmnoX";

}  // namespace zonedial::platform
