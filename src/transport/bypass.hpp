// Groins: the marking of the groin walls at set-up, the state of every groin
// from the shoreline in each step, and BYPASS, the share of the longshore
// transport that passes a groin around its tip (bypassing, where the surf
// zone reaches beyond the tip) and through it (permeability).
#pragma once

namespace shoalix {

struct Model;

// Set-up: the groin code LDG of every groin wall, DIFFRACTING with
// NEXT_TO_DIFFRACTING on both neighbouring walls (not beyond walls 1 and
// NX+1), NON_DIFFRACTING for the others. A non-diffracting groin on a
// breakwater tip wall that reaches the breakwater (its tip not landward of
// the breakwater tip) stops the run: it must be a diffracting groin.
// Reads the groin lists, the breakwater tip list IXDB, YDB (positions from
// the regional contour); writes m.spd.LDG.
void setup_groin_codes(Model& m);

// What passes a groin in the step.
struct BypassResult {
  float factor = 0.0f;  // share of the transport that passes: bypassing plus permeability, 0..1
  float QN = 0.0f;      // potential transport at the groin wall, m3/s (positive toward higher cells)
  float BYP = 0.0f;     // share that passes around the tip, 0..1
};

// BYPASS at groin wall I (1..NX+1) for the groin's seaward lengths on its
// left and right YL, YR (m) and its permeability PERM. Limits the shoreline
// orientation ZSC(I) to +-pi/4 in place (the transport step uses the limited
// value). The up-drift side follows the breaking angle to the shoreline
// alpha = ZBTOT(I) - ZSC(I): the left for alpha > 0, the right for alpha < 0.
// The depth of active transport 1.27 HBTOT(I)/GAMMA is compared with the
// depth at the tip, APROF y^0.667 on the up-drift side plus the water level
// of the step: BYP = 1 - tip depth / active depth, within 0..1 (0 for an
// active depth of 0.01 m or less). The rest passes through the groin in
// proportion to PERM. Nothing passes (BYP and factor 0) when the up-drift
// cell next to the groin is an inlet cell. QN is the transport the
// breaking waves would carry at the wall, with the height-gradient term.
// Reads cfg (NX, APROF, GAMMA, DX, KAP1N, KAP2N), oth (ZBTOT, HBTOT,
// CGTOT), spd.LINL and the water level of the step; writes oth.ZSC(I).
BypassResult BYPASS(Model& m, int I, float YL, float YR, float PERM);

// Per step with waves, after the breaking waves and before the transport
// step, for the groins in wall order: the groin's seaward lengths beyond
// the shoreline extrapolated to its wall (LGROINY and RGROINY outside the
// grid), its state (a non-diffracting groin is buried below 1 m, active
// again from 2 m; a diffracting one shorter than 0.2 m becomes inactive; the
// groins on walls 1 and NX+1 stay active), and, for an active or inactive
// groin, PBG and QNX from BYPASS (1 for an inactive groin). At a groin on a
// breakwater end wall the share that bypasses toward the breakwater's lee is
// taken off PBG: it does not cross the wall.
// Reads the shoreline Y, the groin lists and IGRTYP, DBY; writes spd.LDG,
// PBG, QNX and oth.ZSC at the groin walls.
void groin_bypassing(Model& m);

}  // namespace shoalix
