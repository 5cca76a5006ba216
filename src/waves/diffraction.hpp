// Diffraction behind diffracting groins and detached breakwaters.
//
// Every step, after the undiffracted breaking waves are known, the windows
// of the coast (waves/window.hpp) are taken in their order. For each open
// window the waves are diffracted around its two bounding tips with a
// random-wave diffraction coefficient (KDGODA), refracted to breaking over
// the local shoreline (ZBREAK), and added by energy to those of the other
// windows (HZSUM). A window less open than its neighbour takes the energy
// complement sqrt(1 - KD^2) of the coefficients its neighbour stored at the
// shared tip (KDMAT).
#pragma once

#include <memory>

namespace shoalix {

struct Model;
struct WalkWorkspace;

// The scratch of the window walk for a grid of NX cells, made at set-up
// (Model::walk): the two sides' coefficient fields, the shadow regions and
// the lists of the coefficient iteration.
std::shared_ptr<WalkWorkspace> make_walk_workspace(int nx);

// The random-wave diffraction coefficient at the angle V (radians) into the
// shadow (negative) or the lit zone (positive) of a tip, for the ratio R of
// the spreading parameters: sqrt(0.5 (1 + tanh(R V))).
float kd_of_angle(float R, float V);
// The same from e2 = exp(2 R V), for callers that form the exponentials of
// many walls at once.
float kd_of_exponential(float e2);

// The coefficient of a groin tip whose neighbouring window is the groin
// itself: KD^2 blended toward 1 by c' = GTIP - KTn (1 - GTIP), where KTn is
// the groin's (negative) neighbour coefficient.
float kd_at_groin(float kd, float gtip, float ktn);

// The energy complement sqrt(1 - KD^2) of a coefficient stored by the more
// open neighbouring window: what passes a less open window at the shared tip.
float kd_complement(float kd);

// A tip in the surf zone (the breaking depth at its wall HBc / GAMMA at
// least its depth d) takes the surf-zone spreading ratio 15 / 9.3 and a
// breaking height HBc scaled by 0.9 d / (HBc / GAMMA); elsewhere the ratio
// SMAX / SMAXW and HBc itself.
struct TipBreaking {
  float R;     // ratio of the spreading parameters
  float Htip;  // breaking height at the tip, m
};
TipBreaking tip_breaking(float HBc, float gamma, float d, float smax, float smaxw);

// Depth factor of a groin tip at groin wall c (1 - the depth at the tip on
// the up-wave side over 1.27 H / GAMMA, within 0..1), for the tip wave
// height H and angle theta; 0 at a wall without a groin. The depth at the
// tip is APROF y^0.667 of the groin's length y beyond the shoreline plus
// the water level of the step.
float GTIP(const Model& m, int c, float H, float theta, float ytp);

// The window walk of the step, on top of the undiffracted breaking waves:
// the burial state NOSTRUCT, the wave at every tip, every open window in
// IWIND order diffracted, refracted to breaking and combined (HZSUM), and
// at the last open window the smoothing and the breakwater rules. Each
// window's two tips are diffracted by one routine, the right tip in the
// coast's mirror image, and their fields combined once. Returns
// false when the coefficient iteration did not converge (its messages are
// written and KDERROR raised; the time loop then stops).
bool diffract_windows(Model& m);

}  // namespace shoalix
