// Shoreline solution behind detached breakwaters.
#pragma once

#include "core/array.hpp"

namespace shoalix {

// Re-solves the shoreline of one group of adjoining breakwater cells IA..IB
// (walls IA..IB+1) after the whole grid has been moved by YSEXP. Every cell
// is recomputed from YOLD with the one-line equation
//   Y(j) = YOLD(j) - DD(j)/DX(j)*(Q(j+1) - Q(j)) + DD(j)*QQ(j),
// so sand is conserved whatever transport is changed.
//
// The transport diverted at the group's up-drift end (QDB at wall IA when
// sand enters from the left, at wall IB+1 when it enters from the right) is
// taken off that wall here, once, and builds a salient over the up-drift
// part of the lee in proportion to DX, as far as the lee has room up to the
// breakwater line DBY; the rest passes the lee and is spread over the
// beach beyond the far end. The wall then carries again the transport that
// arrived. Diversions at both ends cancel. No cell may rise above DBY by
// transport: a cell that would is held on the line, its inflow cut, the
// cells up-drift of it recomputed afterwards. A held cell keeps its own
// source QQ, which fills its room first: it ends on its line, or beyond it
// by what the source alone brings past the line (never beyond DBY plus
// DD*QQ).
//
// DD, DX, QQ, YOLD, DBY, LINL are per cell 1..NX; Q, QDB, LDG per wall
// 1..NX+1. Changes Y and Q; inlet cells (LINL = 1) are left in place.
//
// The solution runs in three phases, each of which the caller runs for
// every group before the next: Divert takes the diverted transport off the
// end walls, Spread builds the salients and spreads what passes over the
// beach beyond the ends, Hold sweeps the group with its cells held on their
// lines, lets the rest pass and recomputes the cells. The sand one group
// spreads may reach the cells behind a neighbouring group; that group holds
// them on its line whichever side of it the spreading group lies.
enum class YtexpPhase { Divert, Spread, Hold };
// One group between the phases: its cells IA..IB, the diverted transport
// still passing the lee (QL >= 0 entering at wall IA, QR <= 0 at wall
// IB+1, m3/s as Q) and the lowest and highest walls the group changes.
struct YtexpGroup {
  int IA = 0, IB = 0;
  float QL = 0.0f, QR = 0.0f;
  int LO = 0, HI = 0;
};
void YTEXP(YtexpPhase phase, YtexpGroup& g, const Array1<float>& DD, int NX,
           const Array1<double>& QQ, Array1<double>& Y, const Array1<double>& YOLD,
           Array1<float>& Q, const Array1<int>& LDG, const Array1<double>& DBY,
           const Array1<float>& QDB, const Array1<float>& DX, const Array1<int>& LINL);
// The three phases for one group alone.
void YTEXP(const Array1<float>& DD, int NX, int IA, int IB, const Array1<double>& QQ,
           Array1<double>& Y, const Array1<double>& YOLD, Array1<float>& Q,
           const Array1<int>& LDG, const Array1<double>& DBY, const Array1<float>& QDB,
           const Array1<float>& DX, const Array1<int>& LINL);

}  // namespace shoalix
