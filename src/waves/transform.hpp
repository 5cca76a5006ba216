// Nearshore transformation of the wave of the step: offshore contour,
// contour and shoreline orientation, the undiffracted breaking waves at every
// wall, the combined breaking field after the structure passes, and the
// breaking kinematics that drive the transport.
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
// The window walk (waves/diffraction.hpp): the breaking waves of every open
// window diffracted, combined by energy (HZSUM) and smoothed into HBTOT,
// ZBTOT. Returns false when the diffraction coefficients did not converge
// (the run then stops).
bool combine_breaking_waves(Model& m);
// The combined field after the last open window: smoothed next to groins
// and tombolos (ITRAP cleared), the breakwater rules behind breakwaters the
// shoreline has reached (ITRAP set there), copied into HBTOT, ZBTOT on
// walls 2..NX.
void finish_breaking_field(Model& m);
// Group velocity CGTOT and wave number KBTOT at the depth HBTOT / GAMMA,
// with the period TRF of each wall's own wave; 0 where no wave breaks.
void breaking_kinematics(Model& m);

// Adds the breaking waves of one window (walls i1..i2) to the combined field;
// k is the count of windows processed, nwinopen the number of open windows.
void HZSUM(Model& m, int k, int nwinopen, int i1, int i2);

}  // namespace shoalix
