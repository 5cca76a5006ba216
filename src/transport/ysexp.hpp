// Explicit shoreline update with seawalls.
#pragma once

#include "core/array.hpp"

namespace shoalix {

struct Model;

// The lateral boundaries without a groin on their wall. The transport
// through such an end wall follows the transport through the wall beside
// it, so that the end cell moves by exactly the boundary advance of the
// step: 0 for a pinned beach, the prescribed movement for a moving one.
struct FreeEnds {
  bool left = false, right = false;
  float RL = 0.0f;  // advance of cell 1 in the step, m
  float RR = 0.0f;  // advance of cell NX in the step, m

  // Transport through wall 1, and through wall NX+1, from the transport
  // beside it; DD and DX per cell, Q per wall, m3/s.
  float left_wall(const Array1<float>& Q, const Array1<float>& DX,
                  const Array1<float>& DD) const {
    return Q(2) + RL * DX(1) / DD(1);
  }
  float right_wall(const Array1<float>& Q, const Array1<float>& DX, const Array1<float>& DD,
                   int NX) const {
    return Q(NX) - RR * DX(NX) / DD(NX);
  }
};

// Moves every cell 1..NX by one time step of the one-line equation
//   Y(j) = Y(j) - DD(j)/DX(j)*(Q(j+1) - Q(j)) + DD(j)*QQ(j)
// and keeps the shoreline from retreating landward of the seawall line YS.
// A cell that would cross its wall is set on the wall and the transport that
// leaves it is cut to what the cell can give, its source QQ included, so
// volume is conserved and every source is placed (a removal, QQ < 0, must
// not by itself take a cell behind its wall: BPASS2 cuts it so); the cut
// transport feeds the next cell, so cells are visited in the direction the
// sediment comes from. Inlet cells (LINL = 1) are left in place. A free end
// (`ends`) keeps its rule through the cuts: when a seawall cuts the
// transport beside an end wall before the end cell moves, the end wall
// follows it, so a pinned end cell never moves and a moving one moves by
// its advance (unless its own wall holds it). A cell that gives sand to
// both sides, the last cell included, has both outflows cut in proportion.
//
// DD, DX, QQ, YS, LINL are per cell; Q is per wall (1..NX+1). Changes Y and
// the cut entries of Q; reads nothing beyond cell NX and wall NX+1.
void YSEXP(const Array1<float>& DD, int NX, const Array1<double>& QQ, Array1<float>& Q,
           const Array1<double>& YS, Array1<double>& Y, const Array1<float>& DX,
           const Array1<int>& LINL, const FreeEnds& ends = {});

// Seawall line at set-up, relative to the regional contour: -9999 on every
// cell without seawalls; otherwise each seawall runs linearly in XCOORD from
// SWY1 at its first cell to SWY2 at its last (input length units, converted
// with LENFAC). A wall line seaward of the initial shoreline is taken at the
// shoreline, with a warning naming those cells in the print file. Needs Y
// already relative to YREG and the seawall cells checked to lie on the
// grid. Writes m.oth.YS(1..NX).
void setup_seawall_line(Model& m);

}  // namespace shoalix
