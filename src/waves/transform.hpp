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
// Some wall, 1..NX+1, has no wave (zero height or no period): with several
// stations the end walls may have waves of their own.
bool is_calm_step(const Model& m);
// The offshore wave of some wall travels toward the coast; when none does,
// the step has no transport. Walls whose own wave heads out to sea get no
// breaking wave (undiffracted_breaking), the others break as usual.
bool offshore_direction_ok(const Model& m);
// THETA0, OMEGA and AKDEEP of the wave of the step.
void set_step_wave(Model& m);
// The closure depth DLTZ of the reference wave of every wall 1..NX+1;
// stops the run when it is 0 or less at some wall.
void check_wave_balance(Model& m);
// Shoreline orientation ZSC at every wall, with the groin and boundary rules.
void shoreline_orientation(Model& m);
// Undiffracted breaking (HBR, ZBR, KBR, CGBR) at every wall, each with its
// own offshore wave: one that travels away from the local contour breaks at
// normal incidence, none breaks where the wall's wave heads out to sea.
// Raises the run-long flag when a wall has a reference height above 0.
void undiffracted_breaking(Model& m);
// Group velocity CGTOT and wave number KBTOT at the depth HBTOT / GAMMA,
// with the period TRF of each wall's own wave; 0 where no wave breaks.
void breaking_kinematics(Model& m);

}  // namespace shoalix
