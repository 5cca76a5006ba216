// The wave sections of the print file that come from the wave subsystem's
// results: the breaking wave statistics at the end of the run and the
// combined breaking waves of the last time step.
#pragma once

#include "model/model.hpp"

namespace shoalix {

// End of run: the time means of the undiffracted breaking waves (HSUM,
// ZBSSUM, QPOTSUM, made means by finish_wave_statistics): height in the
// length unit, angle to the shoreline in degrees, potential transport times
// 100 in cubic metres or yards per second.
void write_wave_statistics(const Model& m);

// Last time step: the combined breaking height (wave height unit) and angle
// to the x axis (degrees) at every wall, dated CURDAT.
void write_last_step_waves(const Model& m);

}  // namespace shoalix
