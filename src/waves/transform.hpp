// Nearshore transformation of the wave of the step: offshore contour,
// contour and shoreline orientation, the undiffracted breaking waves at every
// wall and the breaking kinematics of the combined field that drive the
// transport.
#pragma once

namespace shoalix {

struct Model;

// YOFFIN: the shoreline with the inlets bridged by straight lines.
void offshore_contour_input(Model& m);
// The offshore contour YOFF smoothed from YOFFIN (unless it is fixed) and
// its orientation ZOC.
void offshore_contour(Model& m);
// Some cell has no wave (zero height or no period).
bool is_calm_step(const Model& m);
// The offshore wave travels toward the coast (within +-90 degrees).
bool offshore_direction_ok(const Model& m);
// THETA0, OMEGA and AKDEEP of the wave of the step.
void set_step_wave(Model& m);
// Stops the run when the reference wave gives DLTZ <= 0 at some cell.
void check_wave_balance(Model& m);
// Shoreline orientation ZSC at every wall, with the groin and boundary rules.
void shoreline_orientation(Model& m);
// Undiffracted breaking (HBR, ZBR, KBR, CGBR) at every wall; raises the
// run-long flag when a wall has a reference height above 0.
void undiffracted_breaking(Model& m);
// Group velocity CGTOT and wave number KBTOT at the depth HBTOT / GAMMA.
void breaking_kinematics(Model& m);

}  // namespace shoalix
