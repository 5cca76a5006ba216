// The time loop and the end of the run.
#pragma once

namespace shoalix {

struct Model;

// Runs every time step from the start date to the end of the run. Returns
// false when a computation stopped the loop early.
bool run_time_loop(Model& m);
// One time step (the calendar has not been advanced yet). Returns true when
// it was the last step of the run.
bool time_step(Model& m);
// End-of-run reports and closing lines; `stopped_early` when the loop was
// skipped or stopped before its last step.
void end_of_run(Model& m, bool stopped_early);

}  // namespace shoalix
