/*
 * Mirrors the line being typed in line_ and decides at Enter whether to send a replacement first.
 * Keys whose effect on the line cannot be followed clear known_; Enter, Ctrl-C and Ctrl-U start an
 * empty line that is known again.
 */
#include "platform/child/exit_word.h"

#include <algorithm>
#include <cctype>

namespace zonedial::platform {

namespace {

constexpr uint8_t kKillLine = 0x15;  // Ctrl-U: erases the line in sh's tty and in line editors

// Only spaces around the word are dropped: "  EXIT " passes, "EXIT 3" is too long, and plain
// "exit" needs no replacement.
bool readsExit(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const auto last = line.find_last_not_of(' ');
  const std::string word = line.substr(first, last - first + 1);
  return word.size() == 4 && word != "exit" &&
         std::equal(word.begin(), word.end(), "exit", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::vector<Key> ExitWord::translate(Key key) {
  if (key.kind != Key::Kind::character) {
    known_ = false;
    return {key};
  }
  switch (key.code) {
    case ascii::kEnter: {
      const bool replace = known_ && readsExit(line_);
      line_.clear();
      known_ = true;
      if (!replace) return {key};
      // The typed letters have already gone to the interpreter, so they are erased before the new
      // word, and Enter comes last.
      return {Key::character(kKillLine), Key::character('e'), Key::character('x'),
              Key::character('i'),       Key::character('t'), key};
    }
    case ascii::kBackspace:
      if (!line_.empty()) line_.pop_back();
      return {key};
    case ascii::kCtrlC:
    case kKillLine:
      line_.clear();
      known_ = true;
      return {key};
    default:
      if (key.code >= 32 && key.code < 127) {
        line_ += static_cast<char>(key.code);
      } else {
        known_ = false;
      }
      return {key};
  }
}

}  // namespace zonedial::platform
