// Directional spreading parameter of the wave as a function of relative depth.
#pragma once

namespace shoalix {

struct SparamResult {
  float SMAX;   // spreading parameter at the point, limited to 10..100
  float SMAXW;  // its counterpart used by the diffraction tables
};

// Spreading parameter at depth h (m) for a wave of angular frequency OMEGA,
// for an offshore value of 10, from the ratio of h to the deep-water
// wavelength (g = 9.806, pi = 3.1415927).
SparamResult SPARAM(float h, float OMEGA);

}  // namespace shoalix
