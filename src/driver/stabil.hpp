// Stability parameter of the explicit shoreline scheme.
#pragma once

#include "core/array.hpp"

namespace shoalix {

struct StabilResult {
  float STAB1;  // the largest diffusion term along the coast
  float STAB2;  // the largest term of the alongshore gradient of the breaking height
};

// The two terms of the stability parameter of one time step: the largest
// over the coast of each wall's diffusion term 2 KAP1N Hb^2 Cg T / ((DCLOS +
// ABH) DX^2) (walls 1..NX+1), and of each wall's height-gradient term KAP2N
// Hb^2 Cg G T / ((DCLOS + ABH) DX^2 2 DX) with G = (Hb(i+1) - Hb(i-1))
// sin(theta(i)) (walls 2..NX where KAP2N >= 0.001 and G > 0), T = DT 3600 s.
// A wall takes its own coefficients and, of the two cells beside it, the
// one that gives the larger term. HBTOT, ZBTOT (radians) and CGTOT are the
// breaking height, angle and group velocity per wall; ABH, DCLOS and DX
// are per cell; KAP1N and KAP2N are the transport coefficients per wall;
// DT is the time step in hours and NX the cell count. Pure: reads only its
// arguments.
StabilResult STABIL(const Array1<float>& HBTOT, const Array1<float>& ZBTOT,
                    const Array1<float>& CGTOT, const Array1<float>& ABH,
                    const Array1<float>& DCLOS, const Array1<float>& KAP1N,
                    const Array1<float>& KAP2N, float DT, const Array1<float>& DX, int NX);

}  // namespace shoalix
