// Offshore contour from the smoothed shoreline.
#pragma once

#include "core/array.hpp"

namespace shoalix {

// Smooths the shoreline positions YOFFIN(1..N) into the offshore contour
// YOFF(1..N), which lies 300 m seaward of the smoothed line.
//
// ISMOOTH is the width of the running-mean window in cells. A window of 2 or
// less leaves the shoreline unsmoothed. An even window is reduced by one and
// the stored ISMOOTH keeps the odd value. A window wider than the grid is
// limited to N (then made odd) and the stored ISMOOTH keeps the limited
// value; OFFIN then returns true (the caller says so in the print file),
// otherwise false. A window of N - 1 cells or more gives a flat contour. The
// mean is taken twice; the end cells not covered by a full window lie on
// straight lines from the end positions to the nearest full-window mean.
bool OFFIN(const Array1<double>& YOFFIN, Array1<float>& YOFF, int N, int& ISMOOTH);

}  // namespace shoalix
