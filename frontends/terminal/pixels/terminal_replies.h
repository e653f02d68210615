// The terminal's answers to the graphics queries, taken out of the bytes
// read from it: the kitty graphics query's reply, primary device attributes
// (DA1), and the cell and text-area sizes (CSI 16 t, CSI 14 t). Every other
// byte is something typed meanwhile and is kept, in order. Pure: fed bytes
// in whatever pieces they were read.
#pragma once

#include <string>
#include <string_view>

namespace zonedial::platform {

struct TerminalReplies {
  bool kittyGraphics = false;  // the graphics query was answered with OK
  bool attributes = false;     // DA1 arrived (every terminal answers it, last)
  bool sixel = false;          // DA1 listed attribute 4
  int cellWidth = 0;           // from CSI 6 ; height ; width t
  int cellHeight = 0;
  int areaWidth = 0;  // from CSI 4 ; height ; width t, the text area in pixels
  int areaHeight = 0;
  bool operator==(const TerminalReplies&) const = default;
};

// The id the graphics query uses; a reply naming another id is not ours.
inline constexpr int kQueryImageId = 31;

class ReplyReader {
 public:
  // Takes the next bytes read. A reply split across calls is held until it is complete.
  void feed(std::string_view bytes);

  // Ends the reading: a sequence still incomplete was typed, not answered,
  // and joins the keys.
  void finish();

  // True once the DA1 reply arrived: nothing more will answer.
  bool done() const { return replies_.attributes; }
  const TerminalReplies& replies() const { return replies_; }

  // The bytes that were no reply, in the order they came; given up once.
  std::string takeKeys();

 private:
  // How much of held_ from `at` one reply takes: 0 when it is not a reply,
  // -1 when it may be one but is still incomplete.
  long replyLength(size_t at);
  void take(std::string_view reply);
  void scan();

  std::string held_;
  std::string keys_;
  TerminalReplies replies_;
};

}  // namespace zonedial::platform
