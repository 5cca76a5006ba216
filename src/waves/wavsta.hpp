// Breaking wave statistics: run-long means of the undiffracted breaking
// wave height, the breaking angle to the shoreline and the potential
// longshore transport, per wall.
#pragma once

#include "driver/model.hpp"

namespace shoalix {

// Adds the undiffracted breaking waves of the step (HBR, ZBR, CGBR) with the
// shoreline angle ZSC and the coefficient KAP1N to HSUM, ZBSSUM and QPOTSUM
// for walls 1..NX+1. When IT equals NTS it then turns the sums into averages
// over NTS steps (angles in degrees) and writes their block to the print
// file.
void WAVSTA(Model& m, int IT, int NTS);

}  // namespace shoalix
