// Block-letter rows written as readable patterns. The four code page 437
// block characters are hard to read as escapes, so each screen keeps its
// rows as patterns and turns them into bytes through this one helper.
#pragma once

#include <string>
#include <string_view>

namespace zonedial {

// '|' left half block (221), '_' lower half block (220), '#' full block
// (219), '^' upper half block (223); every other character stays as it is.
std::string blockText(std::string_view pattern);

}  // namespace zonedial
