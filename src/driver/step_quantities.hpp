// Everything that depends on the time step DT.
#pragma once

namespace shoalix {

struct Model;

// Derives, from the length of the current step (DTTICKS), DT in hours and
// every quantity that depends on it: steps per day STPDAY, the run length in
// steps NTSREAL and the step count NTS, the volume factor VOLSTEP, the steps
// per snapshot, wave, water level and tidal current record (NSAVE, NWSTEP,
// NWLSTEP, NTIDSTEP), the quiet-step threshold of the adaptive time step
// and the lateral boundary movement per step. Called at set-up and at every change
// of the step length, so none of them can disagree with DT.
void derive_time_step_quantities(Model& m);

}  // namespace shoalix
