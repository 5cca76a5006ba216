// Stability of the explicit shoreline solution and the adaptive time step.
#pragma once

namespace shoalix {

struct Model;

// Evaluates the stability parameter of the step, reports an instability and,
// when the adaptive time step is on, halves the step until it is stable
// (down to DTMIN) or doubles it after a run of quiet steps (up to DTMAX, and
// never past the end of the run). Every accepted change makes the current
// step that long, with everything that depends on DT. Warnings of steps that
// stay unstable at DTMIN are written in full the first few times and then
// counted; when the solution has stayed unstable at DTMIN for a whole
// simulated day the run stops. Returns the stability parameter of the step
// as it is taken.
float stability_and_adaptive_dt(Model& m);

// The number of instability warnings that were counted and not written, to
// the console and the print file (nothing when there were none).
void write_repeat_count(Model& m);

}  // namespace shoalix
