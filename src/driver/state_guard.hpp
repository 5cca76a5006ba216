// The check at the end of every time step that the state still describes a
// shoreline: an unstable or absurd set-up must stop the run with its step,
// date and cell, never end it in success with results that cannot be
// printed.
#pragma once

namespace shoalix {

struct Model;

// Largest distance of a shoreline from the x axis (metres).
constexpr double MAX_SHORELINE_DISTANCE = 1.0e6;

// Stops the run (print file and console, then ERRGEN, so that the files are
// closed with what was written and the exit status is 1) when a shoreline
// position YREG + Y of cells 1..NX is not finite or lies more than
// MAX_SHORELINE_DISTANCE from the x axis, or a transport Q or breaking
// height HBTOT of walls 1..NX+1 is not finite. Writes nothing otherwise.
void check_state(Model& m);

}  // namespace shoalix
