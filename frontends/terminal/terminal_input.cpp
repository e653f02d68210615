/*
 * Turns what curses has read into queued keys. read() drains curses, passes the batch through the
 * late-reply filter and gives the rest to take(), which queues a key, calls `act` or gathers paste
 * text. The paste state lives in members, so one paste may span several reads.
 */
#include "frontends/terminal/terminal_input.h"

#include <curses.h>

#include <vector>

#include "platform/codes/cp437.h"

namespace zonedial::platform {

void TerminalInput::probed(bool owesAttributes, const std::string& typedMeanwhile) {
  if (owesAttributes) lateReplies_.expect();
  // ungetch hands back the last byte pushed first, so "ab" is pushed as b, then a.
  for (auto it = typedMeanwhile.rbegin(); it != typedMeanwhile.rend(); ++it) {
    ungetch(static_cast<unsigned char>(*it));
  }
}

void TerminalInput::read(KeyQueue& keys, const Act& act) {
  std::vector<InputEvent> read;
  wint_t code = 0;
  int status = 0;
  while ((status = wget_wch(stdscr, &code)) != ERR) {
    read.push_back({status == KEY_CODE_YES, static_cast<uint32_t>(code)});
  }
  for (const InputEvent& input : lateReplies_.filter(read)) take(input, keys, act);
}

void TerminalInput::addWhole(uint32_t code) {
  if (!wholePastes_.keeping() || wholeText_.size() >= WholePastes::kKeptBytes) return;
  if (utf8_) {
    wholeText_ += encodeUtf8(static_cast<char32_t>(code));
  } else if (code < 0x80) {
    wholeText_ += static_cast<char>(code);
  }
}

void TerminalInput::take(const InputEvent& input, KeyQueue& keys, const Act& act) {
  const KeyEvent event = translateKey(input.functionKey, input.code, utf8_);
  // Ctrl-Z is no exception here: inside a paste it goes to the gatherers and does not suspend.
  if (pasting_ && event.kind != KeyEvent::Kind::pasteEnd && event.kind != KeyEvent::Kind::resize) {
    // Inside a paste, keys that curses decoded (arrows) are no text.
    if (!input.functionKey) {
      pasted_.add(input.code, utf8_);
      addWhole(input.code);
    }
    return;
  }
  switch (event.kind) {
    case KeyEvent::Kind::key:
      keys.push_back(event.key);
      break;
    case KeyEvent::Kind::resize:
    case KeyEvent::Kind::suspend:
      act(event.kind);
      break;
    case KeyEvent::Kind::pasteStart:
      pasting_ = true;
      break;
    case KeyEvent::Kind::pasteEnd: {
      // A stray end mark (tmux passes on one that stood in the pasted text,
      // after ending the paste at it) is no second, empty paste.
      if (!pasting_) break;
      pasting_ = false;
      // Taken even when the paste is kept whole, because take() also empties pasted_ for the next
      // paste.
      const KeyQueue typed = pasted_.take();
      if (wholePastes_.keeping()) {
        wholePastes_.add(wholeText_, keys);
      } else {
        keys.insert(keys.end(), typed.begin(), typed.end());
      }
      wholeText_.clear();
      break;
    }
    case KeyEvent::Kind::none:
      break;
  }
}

}  // namespace zonedial::platform
