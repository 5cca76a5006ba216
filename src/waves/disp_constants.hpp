// Constants of the dispersion solve DISP and of its rational approximation
// (dispersion_poly.hpp). Data only, so that the vector kernels may include it.
#pragma once

namespace shoalix {

// DISP uses its own gravity and pi.
inline constexpr float kDispTwoPi = 6.28318f;
inline constexpr float kDispPi = 3.14159f;
inline constexpr float kDispGrav = 9.81f;

// Coefficients d1..d9 of the approximation (the model's DCOEF).
inline constexpr float kDispersionCoef[9] = {0.66667f, 0.35555f, 0.16084f, 0.0632f, 0.02174f,
                                             0.00654f, 0.00171f, 0.00039f, 0.00011f};

}  // namespace shoalix
