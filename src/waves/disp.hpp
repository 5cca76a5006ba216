// Linear dispersion relation at one depth.
#pragma once

namespace shoalix {

struct DispResult {
  float CG;  // group velocity (m/s)
  float N;   // ratio of group to phase velocity
  float K;   // wave number (1/m)
};

// Group velocity, n = Cg/C and wave number of a wave of period T (s) in
// depth h (m). Uses its own gravity 9.81 and pi 3.14159. Below 1 cm of depth
// (or with a zero frequency parameter) the wavelength is taken as 0.1 m.
DispResult DISP(float T, float h);

}  // namespace shoalix
