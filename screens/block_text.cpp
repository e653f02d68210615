/*
 * Swaps the four pattern characters for code page 437 block bytes one for one, so a row keeps its
 * length and columns.
 */
#include "screens/block_text.h"

namespace zonedial {

std::string blockText(std::string_view pattern) {
  std::string bytes(pattern);
  for (char& c : bytes) {
    switch (c) {
      case '|':
        c = '\xDD';
        break;
      case '_':
        c = '\xDC';
        break;
      case '#':
        c = '\xDB';
        break;
      case '^':
        c = '\xDF';
        break;
      default:
        break;
    }
  }
  return bytes;
}

}  // namespace zonedial
