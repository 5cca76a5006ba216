// Stability of the explicit shoreline solution and the adaptive time step.
#pragma once

namespace shoalix {

struct Model;

// Evaluates the stability parameter of the step, reports an instability and,
// when the adaptive time step is on, halves DT until the step is stable (down
// to DTMIN) or doubles it after a run of quiet steps (up to DTMAX). Every
// accepted change recomputes the quantities that depend on DT. Returns true
// when DT changed in this step.
bool stability_and_adaptive_dt(Model& m);

// Recomputes everything that depends on DT after it changed from a step with
// old_stpday steps per day.
void recompute_time_step_quantities(Model& m, float old_stpday);

}  // namespace shoalix
