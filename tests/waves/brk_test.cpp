#include "waves/brk.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel_paths.hpp"
#include "waves/disp.hpp"

namespace shoalix {
namespace {

constexpr double kG = 9.806;
constexpr double kPi = 3.1415927;

// A reference wave known at depth d (wave number and n from the dispersion
// kernel), as the per-step breaking computation hands it over.
struct RefWave {
  float T, H, k, n;
  double c() const { return 2.0 * kPi / k / T; }  // phase speed
};

RefWave ref_wave(float T, float H, float depth) {
  const DispResult d = DISP(T, depth);
  return {T, H, d.K, d.N};
}

TEST(Break, NormalIncidenceClosedForm) {
  // Along the contour normal: theta_b = phi and db = (1/Q)^0.4 C^2 / g with
  // Q = (C / sqrt(g H))^4 gamma^2 / n.
  const RefWave cases[] = {ref_wave(8.0f, 1.5f, 10.0f), ref_wave(5.0f, 0.6f, 6.0f),
                           ref_wave(12.0f, 3.0f, 20.0f)};
  for (const RefWave& w : cases) {
    for (float phi : {0.0f, 0.3f, -0.7f}) {
      SCOPED_TRACE(::testing::Message() << "T=" << w.T << " phi=" << phi);
      const float gamma = 0.78f;
      const BreakResult b = BREAK(w.k, w.H, w.T, phi, w.n, phi, gamma);
      const double c = w.c();
      const double q = std::pow(c / std::sqrt(kG * w.H), 4) * gamma * gamma / w.n;
      const double db = std::pow(1.0 / q, 0.4) * c * c / kG;
      EXPECT_EQ(b.THETAB, phi);
      EXPECT_NEAR(b.HB, gamma * db, 1e-5 * gamma * db);
    }
  }
}

TEST(Break, NormalIncidenceConservesEnergyFluxToShallowBreaking) {
  // H^2 Cg at the reference depth equals Hb^2 sqrt(g db) at breaking, with
  // Hb = gamma db: Hb^(5/2) = H^2 Cg sqrt(gamma / g).
  const float gamma = 0.64f;
  const RefWave w = ref_wave(10.0f, 2.0f, 15.0f);
  const BreakResult b = BREAK(w.k, w.H, w.T, 0.0f, w.n, 0.0f, gamma);
  const double cg = w.n * w.c();
  const double expected = std::pow(double(w.H) * w.H * cg * std::sqrt(gamma / kG), 0.4);
  EXPECT_NEAR(b.HB, expected, 1e-5 * expected);
}

TEST(Break, ObliqueWaveRefractsBySnellLawAndNearlyConservesFlux) {
  const float gamma = 0.78f;
  const RefWave w = ref_wave(8.0f, 1.5f, 10.0f);
  const float phi = 0.1f;
  for (float alpha : {0.2f, 0.5f, 0.8f}) {
    SCOPED_TRACE(alpha);
    const BreakResult b = BREAK(w.k, w.H, w.T, phi + alpha, w.n, phi, gamma);
    const double db = b.HB / gamma;
    const double alphab = b.THETAB - phi;
    // Shallow-water celerity at breaking: sin(alpha)/C is conserved.
    EXPECT_NEAR(std::sin(alphab) / std::sqrt(kG * db), std::sin(alpha) / w.c(), 1e-5);
    EXPECT_LT(std::fabs(alphab), alpha);
    // The polynomial approximates the implicit flux balance closely.
    const double flux_ref = double(w.H) * w.H * w.n * w.c() * std::cos(alpha);
    const double flux_b = double(b.HB) * b.HB * std::sqrt(kG * db) * std::cos(alphab);
    EXPECT_NEAR(flux_b, flux_ref, 0.01 * flux_ref);
  }
}

TEST(Break, MirrorSymmetryAboutContourNormal) {
  const RefWave w = ref_wave(7.0f, 1.0f, 8.0f);
  const float phi = 0.25f;
  const BreakResult plus = BREAK(w.k, w.H, w.T, phi + 0.4f, w.n, phi, 0.78f);
  const BreakResult minus = BREAK(w.k, w.H, w.T, phi - 0.4f, w.n, phi, 0.78f);
  EXPECT_FLOAT_EQ(plus.HB, minus.HB);
  EXPECT_NEAR(plus.THETAB - phi, -(minus.THETAB - phi), 1e-6);
}

TEST(Break, KinematicsAtBreakingComeFromDispersionAtBreakingDepth) {
  const RefWave w = ref_wave(9.0f, 2.2f, 12.0f);
  const float gamma = 0.78f;
  const BreakResult b = BREAK(w.k, w.H, w.T, 0.45f, w.n, 0.05f, gamma);
  const DispResult d = DISP(w.T, b.HB / gamma);
  EXPECT_NEAR(b.KB, d.K, 1e-6 * d.K);
  EXPECT_NEAR(b.CGB, d.CG, 1e-6 * d.CG);
}

TEST(Break, WaveAlongTheContourDoesNotBreak) {
  // At 90 degrees to the contour normal cos(alpha) is rounding noise and is
  // treated as zero: the breaking height is zero, the angle falls back to phi,
  // and the wave number and group velocity are the zero-depth values.
  const RefWave w = ref_wave(6.0f, 1.0f, 10.0f);
  const float phi = 0.0f;
  const float alpha = 1.5707964f;  // nearest float to pi/2; cos is -4.4e-8
  const BreakResult b = BREAK(w.k, w.H, w.T, phi + alpha, w.n, phi, 0.78f);
  EXPECT_EQ(b.HB, 0.0f);
  EXPECT_EQ(b.THETAB, phi);
  EXPECT_FLOAT_EQ(b.KB, 62.8318f);
  EXPECT_FLOAT_EQ(b.CGB, 0.05f / w.T);
}

using test::KernelPaths;
using test::name;
using test::same_bits;

TEST_F(KernelPaths, BreakingPointsOfManyWallsGiveTheBitsOfEachWall) {
  // Angles to the contour normal from head-on to beyond 90 degrees (the
  // cosine treated as zero at pi/2, negative beyond), contours turned
  // either way, several reference waves, a zero height and a calm wall;
  // 23 walls leave part blocks on every path.
  const RefWave waves[] = {ref_wave(8.0f, 1.5f, 10.0f), ref_wave(5.0f, 0.6f, 6.0f),
                           ref_wave(12.0f, 3.0f, 20.0f), ref_wave(9.0f, 0.0f, 12.0f)};
  const float alphas[] = {0.0f,  0.3f, -0.6f, 0.785f, -1.2f, 1.5707964f, 1.8f, -2.5f, 0.01f,
                          -1e-5f, 1.1f, -0.9f, 0.45f, 1.57f, -1.5707964f, 0.2f, -0.05f,
                          0.7f,  -0.3f, 1.3f, -1.4f, 0.6f, 3.0f};
  const int n = static_cast<int>(sizeof alphas / sizeof alphas[0]);
  std::vector<float> k, H, T, theta, nr, phi;
  for (int i = 0; i < n; ++i) {
    const RefWave& w = waves[i % 4];
    const float contour = 0.1f * static_cast<float>(i % 5) - 0.2f;
    k.push_back(w.k);
    H.push_back(w.H);
    T.push_back(w.T);
    nr.push_back(w.n);
    phi.push_back(contour);
    theta.push_back(contour + alphas[i]);
  }
  const float gamma = 0.78f;
  for (KernelPath p : paths()) {
    SCOPED_TRACE(name(p));
    ASSERT_TRUE(set_kernel_path(p));
    std::vector<float> alpha(n), c(n), q(n), db(n), hb(n), sinb(n);
    break_points({k.data(), H.data(), T.data(), theta.data(), nr.data(), phi.data()}, gamma, n,
                 {alpha.data(), c.data(), q.data()}, db.data(), hb.data(), sinb.data());
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "wall " << i);
      const BreakPoint b = break_point(k[i], H[i], T[i], theta[i], nr[i], phi[i], gamma);
      EXPECT_TRUE(same_bits(db[i], b.DB) && same_bits(hb[i], b.HB) && same_bits(sinb[i], b.SINB))
          << db[i] << " " << b.DB << " " << hb[i] << " " << b.HB << " " << sinb[i] << " "
          << b.SINB;
    }
  }
}

}  // namespace
}  // namespace shoalix
