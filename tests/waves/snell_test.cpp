#include "waves/snell.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "waves/disp.hpp"

namespace shoalix {
namespace {

constexpr float kG = 9.806f;
constexpr float kPi = 3.1415927f;

struct Wave {
  float omega, akdeep;
};

Wave wave_of_period(float T) {
  const float omega = 2.0f * kPi / T;
  return {omega, omega * omega / kG};
}

TEST(Snell, DeepWaterGroupVelocityUsesCappedRatio) {
  // From deep water to a still deeper point: 2kh is capped at 10, so n is
  // 0.5 (1 + 10 / sinh 10) = 0.500454, not 1/2, and the height drops by
  // the factor sqrt(0.5 / 0.500454).
  const Wave w = wave_of_period(6.0f);
  const float cg0 = kG / (2.0f * w.omega);
  const SnellResult r = SNELL(w.akdeep, 2.0f, 0.0f, cg0, 0.0f, 500.0f, w.omega, w.akdeep);
  const double n = 0.5 * (1.0 + 10.0 / std::sinh(10.0));
  EXPECT_NEAR(n, 0.500454, 1e-6);
  EXPECT_NEAR(r.K2, w.akdeep, 1e-5 * w.akdeep);
  EXPECT_NEAR(r.CG2, n * w.omega / r.K2, 1e-6 * r.CG2);
  EXPECT_NEAR(r.H2, 2.0 * std::sqrt(0.5 / n), 2e-6);
  EXPECT_FLOAT_EQ(r.THETA2, 0.0f);
}

TEST(Snell, NormalIncidenceOnlyShoals) {
  // A wave travelling along the contour normal keeps its direction exactly
  // and is not refracted (Kr = 1): the height changes only with sqrt(Cg1/Cg2).
  const Wave w = wave_of_period(9.0f);
  for (float phi : {0.0f, 0.35f, -1.1f}) {
    SCOPED_TRACE(phi);
    const SnellResult at_target = SNELL(w.akdeep, 1.0f, phi, 1.0f, phi, 4.0f, w.omega, w.akdeep);
    // Same group velocity at both ends: no shoaling either.
    const SnellResult same =
        SNELL(w.akdeep, 1.5f, phi, at_target.CG2, phi, 4.0f, w.omega, w.akdeep);
    EXPECT_EQ(same.THETA2, phi);
    EXPECT_FLOAT_EQ(same.H2, 1.5f);
    // Twice the group velocity at the start: height grows by sqrt 2.
    const SnellResult shoal =
        SNELL(w.akdeep, 1.5f, phi, 2.0f * at_target.CG2, phi, 4.0f, w.omega, w.akdeep);
    EXPECT_FLOAT_EQ(shoal.H2, 1.5f * std::sqrt(2.0f));
  }
}

TEST(Snell, ObliqueWaveObeysSnellLawAndConservesEnergyFlux) {
  const Wave w = wave_of_period(8.0f);
  const float cg0 = kG / (2.0f * w.omega);
  const float h0 = 2.0f;
  const float theta0 = 0.6f;
  const float phi = 0.15f;
  const SnellResult r = SNELL(w.akdeep, h0, theta0, cg0, phi, 5.0f, w.omega, w.akdeep);
  // Snell's law: k sin(alpha) is constant across the contours.
  EXPECT_NEAR(r.K2 * std::sin(r.THETA2 - phi), w.akdeep * std::sin(theta0 - phi), 1e-6);
  // The wave turns toward the contour normal in shallower water.
  EXPECT_LT(std::fabs(r.THETA2 - phi), std::fabs(theta0 - phi));
  // Energy flux normal to the contours is conserved: H^2 Cg cos(alpha).
  const double flux0 = double(h0) * h0 * cg0 * std::cos(theta0 - phi);
  const double flux2 = double(r.H2) * r.H2 * r.CG2 * std::cos(r.THETA2 - phi);
  EXPECT_NEAR(flux2, flux0, 1e-5 * flux0);
  // Wave number at the target depth agrees with the dispersion kernel (same
  // polynomial; the kernels use slightly different gravities).
  const DispResult d = DISP(8.0f, 5.0f);
  EXPECT_NEAR(r.K2, d.K, 2e-3 * d.K);
}

TEST(Snell, MirrorSymmetryAboutContourNormal) {
  const Wave w = wave_of_period(7.0f);
  const float cg0 = kG / (2.0f * w.omega);
  const float phi = -0.2f;
  const SnellResult plus = SNELL(w.akdeep, 1.2f, phi + 0.4f, cg0, phi, 3.0f, w.omega, w.akdeep);
  const SnellResult minus = SNELL(w.akdeep, 1.2f, phi - 0.4f, cg0, phi, 3.0f, w.omega, w.akdeep);
  EXPECT_FLOAT_EQ(plus.H2, minus.H2);
  EXPECT_FLOAT_EQ(plus.CG2, minus.CG2);
  EXPECT_NEAR(plus.THETA2 - phi, -(minus.THETA2 - phi), 1e-6);
}

TEST(Snell, SineOfRefractedAngleIsClamped) {
  // Carrying a short shallow-water wave number out to deep water at a steep
  // angle would need |sin| > 1; the angle is then exactly +-90 degrees to the
  // contour normal and every output stays finite.
  const Wave w = wave_of_period(5.0f);
  const float k1 = 4.0f * w.akdeep;
  for (float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    const float phi = 0.1f;
    const SnellResult r = SNELL(k1, 1.0f, phi + sign * 1.0f, 1.0f, phi, 100.0f, w.omega, w.akdeep);
    EXPECT_EQ(r.THETA2, std::asin(sign) + phi);
    EXPECT_TRUE(std::isfinite(r.H2));
    EXPECT_TRUE(std::isfinite(r.CG2));
  }
}

}  // namespace
}  // namespace shoalix
