#include "waves/sparam.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace shoalix {
namespace {

constexpr double kG = 9.806;
constexpr double kPi = 3.1415927;

double deep_wavelength(double omega) { return 2.0 * kPi * kG / (omega * omega); }

double smaxw_of(double s) { return -1.03e-4 * s * s + 0.27 * s + 5.31; }

TEST(Sparam, BranchesAroundRelativeDepthOneFifth) {
  // The two power laws do not meet: about 15.26 at r = 0.2 and 14.88 just above.
  const float omega = 0.8f;
  const double l0 = deep_wavelength(omega);
  struct Case {
    double r, smax;
  };
  const Case cases[] = {
      {0.19999, 15.26}, {0.20001, 14.88}, {0.1, 2.923 * std::pow(0.1, -1.027)},
      {0.5, 0.997 * std::pow(10.0, 0.984) * std::pow(0.5, -0.512 * std::pow(10.0, -0.275))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const SparamResult s = SPARAM(static_cast<float>(c.r * l0), omega);
    EXPECT_NEAR(s.SMAX, c.smax, 0.01);
    EXPECT_NEAR(s.SMAXW, smaxw_of(s.SMAX), 1e-4);
  }
}

TEST(Sparam, LimitedToTenAndHundred) {
  const float omega = 1.3f;
  // Very shallow (including zero depth) saturates at 100, very deep at 10.
  for (float h : {0.0f, 1e-4f, 0.01f}) {
    SCOPED_TRACE(h);
    const SparamResult s = SPARAM(h, omega);
    EXPECT_EQ(s.SMAX, 100.0f);
    EXPECT_NEAR(s.SMAXW, 31.28, 1e-4);
  }
  for (float h : {1e3f, 1e5f}) {
    SCOPED_TRACE(h);
    const SparamResult s = SPARAM(h, omega);
    EXPECT_EQ(s.SMAX, 10.0f);
    EXPECT_NEAR(s.SMAXW, 7.9997, 1e-4);
  }
}

TEST(Sparam, DependsOnlyOnRelativeDepth) {
  // The deep-water wavelength scales with 1/omega^2: doubling omega and
  // quartering the depth leaves the spreading unchanged.
  for (float h : {0.5f, 3.0f, 12.0f}) {
    SCOPED_TRACE(h);
    const SparamResult a = SPARAM(h, 0.5f);
    const SparamResult b = SPARAM(h / 4.0f, 1.0f);
    EXPECT_NEAR(a.SMAX, b.SMAX, 1e-4 * a.SMAX);
  }
}

}  // namespace
}  // namespace shoalix
