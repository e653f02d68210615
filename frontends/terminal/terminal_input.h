// What curses reads from the terminal, as the old keyboard's keys: the
// graphics queries' late replies taken out (late_replies.h), each event
// translated (terminal_keys.h), and a bracketed paste gathered and typed as
// one block, or kept whole for a child program. Reading never waits: curses is in no-delay mode.
#pragma once

#include <functional>
#include <string>

#include "frontends/terminal/late_replies.h"
#include "frontends/terminal/terminal_keys.h"
#include "platform/codes/whole_pastes.h"
#include "platform/key.h"

namespace zonedial::platform {

class TerminalInput {
 public:
  // Needs the curses screen open. `utf8`: characters are Unicode (else
  // bytes of an ASCII locale).
  explicit TerminalInput(bool utf8) : utf8_(utf8) {}

  // After the terminal was asked (pixels/terminal_probe.h), with all curses
  // had read already taken: `typedMeanwhile`, the keys typed during the
  // queries, are read next, in order; `owesAttributes`: the terminal may
  // still send its DA1 reply.
  void probed(bool owesAttributes, const std::string& typedMeanwhile);

  // What the terminal does rather than type: it was resized, or Ctrl-Z.
  using Act = std::function<void(KeyEvent::Kind)>;

  // Pastes kept whole for a child program (Frontend::keepPastesWhole).
  WholePastes& wholePastes() { return wholePastes_; }

  // Reads all that curses has, appending its keys to `keys`; a resize or a
  // suspend is handed to `act` where it came among them.
  void read(KeyQueue& keys, const Act& act);

 private:
  void take(const InputEvent& input, KeyQueue& keys, const Act& act);
  // Adds a character of the paste to wholeText_, while pastes are kept whole.
  void addWhole(uint32_t code);

  bool utf8_;
  LateReplyFilter lateReplies_;
  bool pasting_ = false;  // between the marks of a bracketed paste
  PastedText pasted_;
  std::string wholeText_;  // the paste as it came, for wholePastes_
  WholePastes wholePastes_;
};

}  // namespace zonedial::platform
