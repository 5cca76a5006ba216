// Explicit shoreline update with seawalls.
#pragma once

#include "core/array.hpp"

namespace shoalix {

struct Model;

// Moves every cell 1..NX by one time step of the one-line equation
//   Y(j) = Y(j) - DD(j)/DX(j)*(Q(j+1) - Q(j)) + DD(j)*QQ(j)
// and keeps the shoreline from retreating landward of the seawall line YS.
// A cell that would cross its wall is set on the wall and the transport that
// leaves it is cut to what the cell can give, its source QQ included, so
// volume is conserved and every source is placed (a removal, QQ < 0, must
// not by itself take a cell behind its wall: BPASS2 cuts it so); the cut
// transport feeds the next cell, so cells are visited in the direction the
// sediment comes from. Inlet cells (LINL = 1) are left in place.
//
// DD, DX, QQ, YS, LINL are per cell; Q is per wall (1..NX+1). Changes Y and
// the cut entries of Q; reads nothing beyond cell NX and wall NX+1.
void YSEXP(const Array1<float>& DD, int NX, const Array1<double>& QQ, Array1<float>& Q,
           const Array1<double>& YS, Array1<double>& Y, const Array1<float>& DX,
           const Array1<int>& LINL);

// Seawall line at set-up, relative to the regional contour: -9999 on every
// cell without seawalls; otherwise each seawall runs linearly in XCOORD from
// SWY1 at its first cell to SWY2 at its last (input length units, converted
// with LENFAC). A wall line seaward of the initial shoreline is taken at the
// shoreline, with a warning naming those cells in the print file. Needs Y
// already relative to YREG and the seawall cells checked to lie on the
// grid. Writes m.oth.YS(1..NX).
void setup_seawall_line(Model& m);

}  // namespace shoalix
