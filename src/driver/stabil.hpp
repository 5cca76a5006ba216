// Stability parameter of the explicit shoreline scheme.
#pragma once

#include "core/array.hpp"

namespace shoalix {

struct StabilResult {
  float STAB1;  // diffusion term, from the wall of largest Hb^2 Cg
  float STAB2;  // term from the alongshore gradient of the breaking height
};

// The two terms of the stability parameter of one time step. HBTOT, ZBTOT
// (radians) and CGTOT are the breaking height, angle and group velocity per
// wall; ABH, DCLOS and DX are per cell; KAP1N and KAP2N are the transport
// coefficients per wall; DT is the time step in hours and NX the cell count.
// Pure: reads only its arguments.
StabilResult STABIL(const Array1<float>& HBTOT, const Array1<float>& ZBTOT,
                    const Array1<float>& CGTOT, const Array1<float>& ABH,
                    const Array1<float>& DCLOS, const Array1<float>& KAP1N,
                    const Array1<float>& KAP2N, float DT, const Array1<float>& DX, int NX);

}  // namespace shoalix
