// Longshore sediment transport and the shoreline step of one time step.
#pragma once

namespace shoalix {

struct Model;

// Set-up: the profile shape parameter APROF (m^1/3) from the grain size
// D50 (mm), and the transport constants CKAP1 and KAP1N(i) = K1N(i) /
// (16 CKAP1) for walls 1..NX+1.
void setup_transport_constants(Model& m);
// KAP1N(i) = K1N(i) / (16 CKAP1) at walls 1..NX+1: at set-up and whenever
// K1N is written.
void derive_kap1n(Model& m);

// Transport coefficient of the alongshore gradient term for the step: at
// every wall 1..NX+1 the mean nearshore slope SLOPE(i) =
// sqrt(APROF^3/DLTZ(i)) of the wall's own reference wave (DLTZ its closure
// depth) and KAP2N(i) = K2N(i)/(SLOPE(i)*8*CKAP1). Called in every step
// with waves, after the balance check and before STABIL.
void update_kap2n(Model& m);

// The alongshore gradient term G at wall i (2..NX) from UM of the step: the
// difference of UM^2 across the wall, one-sided next to a blocked neighbour
// wall (a groin, a grid end, a wall beside a tombolo cell), 0 at a wall
// beside a tombolo cell, and 0 when a wall whose UM enters the difference
// lies beside a cell whose shoreline has reached its breakwater line.
// Mirror-symmetric: the mirror image gives -G at the mirrored wall.
float gradient_term(const Model& m, int i, int last_wall);

// The transport and shoreline step of one time step with waves.
//
// Computes the longshore transport Q at every wall 1..NX+1 from the breaking
// waves (angle term, alongshore gradient term and tidal current), applies the
// groin factors PBG, the diversion QDB at the up-drift ends of detached
// breakwaters, the high-angle limit and the lateral boundaries (a wall
// without a groin takes the boundary advance RLMOV / RRMOV of the step);
// moves the shoreline with YSEXP and then each group of breakwater cells
// with YTEXP; hands the transport that crossed each inlet's walls to the
// inlet model, which releases onto the shoreline;
// clears the inlet walls for reporting and splits Q into its parts.
//
// Reads: cfg (NX, DT, DX, DCLOS, ABH, K1N, K2N, KAP1N, KAP2N, GAMMA, GRAV,
// PI, APROF, CKAP1, RLMOV, RRMOV), oth (HBTOT, ZBTOT, ZSC, CGTOT, SLOPE,
// ITRAP, QQ, DBY, YS), spd (NGR, IXGR, PBG, LDG, LDB, LINL, NDB, IXDBTP,
// inlets), tid.VTIDE.
// Writes: oth.Q, QDB, QLSUM, QRSUM, QGSUM, QSUM (= Q of the step), Y, YOLD,
// DD, UM, VWAVE, VWIND, VL; the inlet state through INLET.
void TRANSE(Model& m);

// The transport through the two end walls in a step (m3/s, positive toward
// higher cell numbers).
struct EndTransport {
  float left = 0.0f;   // through wall 1
  float right = 0.0f;  // through wall NX+1
};

// A step without waves: a moving end still moves by its advance of the
// step (RLMOV, RRMOV), and that movement is sand that came in or went out
// through the end wall, as a free end wall carries it in a step with
// waves. A seawall holds a retreating end cell on its line. Moves Y(1) and
// Y(NX); returns the transport through the end walls that made the
// movement, for the bookkeeping (0 at a pinned or gated end).
EndTransport move_ends_without_waves(Model& m);

}  // namespace shoalix
