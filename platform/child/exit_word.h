// The program tells the user "Type EXIT to return", as the old command
// interpreter took its commands in any case; Linux shells take only "exit".
// ExitWord watches the keys going to an interactive interpreter and, when a
// line typed plainly reads EXIT in any mix of case, hands the interpreter
// "exit" in its place. A line edited with cursor keys or history is left
// alone: what it reads is then unknown.
#pragma once

#include <string>
#include <vector>

#include "platform/key.h"

namespace zonedial::platform {

class ExitWord {
 public:
  // The keys to send for this one: usually the key itself.
  std::vector<Key> translate(Key key);

 private:
  std::string line_;
  bool known_ = true;  // line_ is what the interpreter's line holds
};

}  // namespace zonedial::platform
