#include "waves/disp.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "waves/dispersion_poly.hpp"

namespace shoalix {
namespace {

constexpr double kG = 9.81;          // gravity of the dispersion kernel
constexpr double kTwoPi = 6.28318;   // its 2 pi

// Wave number from omega^2 = g k tanh(k h) by Newton iteration, in double.
double exact_k(double T, double h) {
  const double omega = kTwoPi / T;
  double k = omega * omega / kG / std::sqrt(std::tanh(omega * omega / kG * h));
  for (int it = 0; it < 50; ++it) {
    const double f = kG * k * std::tanh(k * h) - omega * omega;
    const double df = kG * std::tanh(k * h) + kG * k * h / (std::cosh(k * h) * std::cosh(k * h));
    k -= f / df;
  }
  return k;
}

TEST(DispersionPoly, NestedPolynomialValues) {
  EXPECT_EQ(dispersion_p(0.0f), 1.0f);
  // At y = 1 the polynomial is 1 + the sum of the nine coefficients.
  EXPECT_NEAR(dispersion_p(1.0f), 1.0 + 0.66667 + 0.35555 + 0.16084 + 0.0632 + 0.02174 + 0.00654 +
                                      0.00171 + 0.00039 + 0.00011,
              1e-6);
}

TEST(Disp, ZeroDepthUsesNominalWavelength) {
  for (float T : {2.0f, 8.0f, 14.5f}) {
    SCOPED_TRACE(T);
    const DispResult r = DISP(T, 0.0f);
    EXPECT_FLOAT_EQ(r.K, 62.8318f);
    EXPECT_EQ(r.N, 0.5f);
    EXPECT_FLOAT_EQ(r.CG, 0.05f / T);
  }
}

TEST(Disp, VeryShallowDepthKeepsNominalWavelengthButShallowN) {
  // Below 1 cm the wavelength is 0.1 m whatever the period, and n follows
  // from u = 4 pi h / 0.1 (not the deep-water 1/2).
  const float T = 6.0f;
  const float h = 0.005f;
  const DispResult r = DISP(T, h);
  EXPECT_FLOAT_EQ(r.K, 62.8318f);
  const double u = 4.0 * 3.14159 * h / 0.1;
  const double n = 0.5 * (1.0 + u / std::sinh(u));
  EXPECT_NEAR(r.N, n, 1e-6);
  EXPECT_NEAR(r.CG, n * 0.1 / T, 1e-7);
  // Negative depths (dry cells) take the same branch and stay finite.
  const DispResult dry = DISP(T, -1.0f);
  EXPECT_FLOAT_EQ(dry.K, 62.8318f);
  EXPECT_TRUE(std::isfinite(dry.CG));
}

TEST(Disp, DeepWaterHasHalfGroupVelocity) {
  for (float T : {3.0f, 5.0f, 8.0f}) {
    SCOPED_TRACE(T);
    const float h = 200.0f;  // 2kh well above 15
    const DispResult r = DISP(T, h);
    EXPECT_EQ(r.N, 0.5f);
    const double omega = kTwoPi / T;
    EXPECT_NEAR(r.K, omega * omega / kG, 1e-5 * omega * omega / kG);
    const float wavelength = 6.28318f / r.K;
    EXPECT_FLOAT_EQ(r.CG, wavelength / (2.0f * T));
  }
}

TEST(Disp, AgreesWithExactDispersionRelation) {
  struct Case {
    float T, h;
  };
  // From very shallow (kh ~ 0.05) through intermediate to nearly deep.
  const Case cases[] = {{20.0f, 0.5f}, {12.0f, 2.0f},  {10.0f, 5.0f}, {8.0f, 10.0f},
                        {6.0f, 10.0f}, {5.0f, 20.0f},  {4.0f, 8.0f},  {2.0f, 1.5f},
                        {15.0f, 30.0f}, {3.0f, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "T=" << c.T << " h=" << c.h);
    const DispResult r = DISP(c.T, c.h);
    const double k = exact_k(c.T, c.h);
    const double u = 2.0 * k * c.h;
    const double n = u >= 15.0 ? 0.5 : 0.5 * (1.0 + u / std::sinh(u));
    const double cg = n * kTwoPi / k / c.T;
    EXPECT_NEAR(r.K, k, 1e-3 * k);
    EXPECT_NEAR(r.N, n, 1e-3 * n);
    EXPECT_NEAR(r.CG, cg, 1e-3 * cg);
  }
}

TEST(Disp, ShallowWaterLimit) {
  // Long waves in shallow water: n -> 1 and Cg -> sqrt(g h).
  const DispResult r = DISP(30.0f, 0.3f);
  EXPECT_NEAR(r.N, 1.0f, 1e-3);
  EXPECT_NEAR(r.CG, std::sqrt(kG * 0.3), 2e-3 * std::sqrt(kG * 0.3));
}

}  // namespace
}  // namespace shoalix
