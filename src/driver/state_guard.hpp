// The check at the end of every time step that the state still describes a
// shoreline: an unstable or absurd set-up must stop the run with its step,
// date and cell, never end it in success with results that cannot be
// printed.
#pragma once

namespace shoalix {

struct Model;

// Largest distance of a shoreline from the x axis (metres).
constexpr double MAX_SHORELINE_DISTANCE = 1.0e6;

// How much higher than the highest undiffracted breaking wave of the step
// the combined breaking wave of a wall may be: two windows meeting at full
// height (sqrt 2), and a little for the rounding of their sum.
constexpr float BREAKING_HEIGHT_MARGIN = 1.4143f;

// A shoreline step between two neighbouring cells larger than this many
// cell widths (a shoreline angle above 78.7 degrees) is beyond what the
// one-line model describes.
constexpr double RUNAWAY_STEP = 5.0;

// Stops the run (print file and console, then ERRGEN, so that the files are
// closed with what was written and the exit status is 1) when a shoreline
// position YREG + Y of cells 1..NX is not finite or lies more than
// MAX_SHORELINE_DISTANCE from the x axis, or a transport Q or breaking
// height HBTOT of walls 1..NX+1 is not finite, or a breaking height HBTOT
// exceeds BREAKING_HEIGHT_MARGIN times the highest undiffracted breaking
// height HBR of the step on the coast (times the largest window
// coefficient above 1): waves that gained energy in the diffraction, which
// drive a runaway transport. Writes nothing otherwise.
void check_state(Model& m);

// After the transport of a stable step (an unstable one oscillates, and its
// warnings say so): stops the run (as check_state does) when the shoreline
// runs away at a free wall 2..NX: the shoreline of one cell
// lies more than RUNAWAY_STEP cell widths (the mean of the two) seaward of
// its neighbour's and the transport through the wall between them still
// carries sand into the seaward cell. Such a cell grows without bound: the
// transport of the waves falls as the shoreline angle passes 45 degrees,
// and the height-gradient term feeds a cell that advances into the shadow
// of a structure. A wall is free unless a groin stands on it, a breakwater,
// an inlet or a seawall that holds its cell lies beside it, or it is the
// wall next to a moving end; there steps are made by the structure or the
// boundary. The message names the cell, the step and what to change: K2,
// or, after steps that were unstable with a fixed time step, the step.
void check_runaway(Model& m);

}  // namespace shoalix
