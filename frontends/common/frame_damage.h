// Which cells of the frame look different between two moments, so a
// front-end redraws only those: at a blink toggle the blinking cells and the
// cursor's, after a write the cells it touched. Pure and conservative: a
// cell whose pixels may have changed is counted, one whose pixels cannot
// have changed never is.
#pragma once

#include <bitset>
#include <vector>

#include "frontends/common/frame_render.h"

namespace zonedial::platform {

// One bit per cell, row by row: (row - 1) * kColumns + (column - 1).
using CellMask = std::bitset<kRows * kColumns>;

CellMask changedCells(const VideoMemory& before, BlinkPhase beforePhase, const VideoMemory& after,
                      BlinkPhase afterPhase);

// Rectangles that cover exactly the cells of `mask`: each row's runs of
// changed cells, a run joined with the same run on the rows below it. Row
// by row, left to right; none for an empty mask.
std::vector<CellArea> changedAreas(const CellMask& mask);

}  // namespace zonedial::platform
