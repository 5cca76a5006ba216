// Refraction and shoaling over straight, parallel depth contours.
#pragma once

namespace shoalix {

struct SnellResult {
  float K2;      // wave number at the target depth (1/m)
  float H2;      // wave height at the target depth (m)
  float THETA2;  // wave direction at the target depth (radians, model frame)
  float CG2;     // group velocity at the target depth (m/s)
};

// Carries a wave (k1, H1, theta1, Cg1) from its starting point to depth h2
// across contours oriented at phi. OMEGA is the angular frequency of the wave
// and AKDEEP its deep-water wave number OMEGA^2/g. The sine of the refracted
// angle is clamped to [-1, 1]; 2 k2 h2 is capped at 10 before n is formed.
SnellResult SNELL(float k1, float H1, float theta1, float Cg1, float phi, float h2, float OMEGA,
                  float AKDEEP);

}  // namespace shoalix
