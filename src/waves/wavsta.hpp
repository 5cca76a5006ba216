// Breaking wave statistics: run-long time means of the undiffracted
// breaking wave height, the breaking angle to the shoreline and the
// potential longshore transport, per wall. The sums are accumulated here;
// output/wave_reports.hpp prints them.
#pragma once

#include "model/model.hpp"

namespace shoalix {

// Adds the undiffracted breaking waves of the step (HBR, ZBR, CGBR) with the
// shoreline angle ZSC and the coefficient KAP1N to HSUM, ZBSSUM and QPOTSUM
// for walls 1..NX+1, each weighted by the length of the step in configured
// steps (DTTICKS / DTCFGTICKS: 1 for a step of the configured DT, 0.5 for a
// halved one).
void WAVSTA(Model& m);

// End of run: turns the sums into time means over the time simulated
// (ELAPSED, in configured steps; time without waves counts too), the angle
// in degrees.
void finish_wave_statistics(Model& m);

}  // namespace shoalix
