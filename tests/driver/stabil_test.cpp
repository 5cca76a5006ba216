#include "driver/stabil.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace shoalix {
namespace {

// Four cells (walls 1..5) with per-cell profile heights and widths chosen so
// that every wall gives a different time-step factor T / ((DCLOS + ABH) DX^2).
struct Grid {
  static constexpr int NX = 4;
  Array1<float> HBTOT{NX + 1}, ZBTOT{NX + 1}, CGTOT{NX + 1}, KAP1N{NX + 1}, KAP2N{NX + 1};
  Array1<float> ABH{NX + 1}, DCLOS{NX + 1}, DX{NX + 1};

  Grid() {
    const float dclos[] = {6, 8, 7, 4, 4};
    const float abh[] = {1, 2, 1, 1, 1};
    const float dx[] = {50, 30, 60, 20, 20};
    for (int i = 1; i <= NX + 1; ++i) {
      DCLOS(i) = dclos[i - 1];
      ABH(i) = abh[i - 1];
      DX(i) = dx[i - 1];
      KAP1N(i) = 0.5f;
      KAP2N(i) = 0.2f;
    }
  }
  StabilResult run(float dt) const {
    return STABIL(HBTOT, ZBTOT, CGTOT, ABH, DCLOS, KAP1N, KAP2N, dt, DX, NX);
  }
};

TEST(Stabil, CalmStepIsStable) {
  Grid g;
  g.CGTOT.fill(3.0f);
  g.ZBTOT.fill(0.4f);
  const StabilResult s = g.run(3.0f);
  EXPECT_EQ(s.STAB1, 0.0f);
  EXPECT_EQ(s.STAB2, 0.0f);
}

TEST(Stabil, HandComputedTerms) {
  // Hb^2 Cg over walls 1..5 is 1, 4, 4, 18, 1. Each wall's diffusion term
  // takes its own K1 and the more restrictive of the cells beside it:
  // wall 2 with cell 2 (10 m of profile, 30 m): 2 * 0.5 * 4 * 1 * 3600 /
  // (10 * 900) = 1.6; wall 4 (= NX) with cell 4 (5 m, 20 m): 2 * 0.5 * 18 *
  // 3600 / (5 * 400) = 32.4, the largest.
  Grid g;
  const float hb[] = {1, 2, 2, 3, 1};
  const float cg[] = {1, 1, 1, 2, 1};
  const float zb[] = {0, 0.1f, 0.3f, -0.5f, 0};
  for (int i = 1; i <= 5; ++i) {
    g.HBTOT(i) = hb[i - 1];
    g.CGTOT(i) = cg[i - 1];
    g.ZBTOT(i) = zb[i - 1];
  }
  g.KAP2N(4) = 0.3f;
  // Gradient terms (H(i+1) - H(i-1)) sin(theta(i)) for walls 2..4:
  // sin 0.1, sin 0.3, -sin(-0.5) = 0.4794; with Hb^2 Cg of 4, 4, 18 and
  // the cells 1 or 2, 2 or 3, 3 or 4 beside them the largest term is wall
  // 4's with cell 4:
  // STAB2 = 0.3 * 18 * 0.4794255 * 3600 / ((4 + 1) * 400) / (2 * 20).
  const StabilResult s = g.run(1.0f);
  EXPECT_NEAR(s.STAB1, 32.4, 1e-5);
  const double stab2 = 0.3 * 18 * std::sin(0.5) * 3600.0 / (5.0 * 400.0) / 40.0;
  EXPECT_NEAR(s.STAB2, stab2, 1e-6 * stab2);

  // Both terms scale with the time step.
  const StabilResult s2 = g.run(2.0f);
  EXPECT_FLOAT_EQ(s2.STAB1, 2.0f * s.STAB1);
  EXPECT_FLOAT_EQ(s2.STAB2, 2.0f * s.STAB2);
}

TEST(Stabil, EachWallTakesItsOwnCoefficient) {
  // The same waves at every wall, K1 in two segments (0.5 on walls 1..3,
  // 0.7 on walls 4 and 5): the stronger segment decides, whichever end of
  // the coast it lies at.
  struct Case {
    const char* name;
    float kap1n[5];
  };
  const Case cases[] = {{"stronger segment on the right", {0.5f, 0.5f, 0.5f, 0.7f, 0.7f}},
                        {"stronger segment on the left", {0.7f, 0.7f, 0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g;
    for (int i = 1; i <= 5; ++i) {
      g.HBTOT(i) = 1.0f;
      g.CGTOT(i) = 2.0f;
      g.KAP1N(i) = c.kap1n[i - 1];
      g.DCLOS(i) = 8.0f;
      g.ABH(i) = 2.0f;
      g.DX(i) = 50.0f;
    }
    // 2 * 0.7 * 1 * 2 * 3600 / (10 * 2500).
    EXPECT_NEAR(g.run(1.0f).STAB1, 2.0 * 0.7 * 2.0 * 3600.0 / (10.0 * 2500.0), 1e-6);
  }
}

TEST(Stabil, MirrorImageGivesTheSameTerms) {
  // A coast and its mirror image (walls and cells in the other order,
  // angles negated) are equally stable.
  Grid a, b;
  const float hb[] = {0.8f, 1.6f, 2.2f, 1.1f, 0.4f};
  const float cg[] = {2.0f, 2.5f, 3.0f, 2.2f, 1.5f};
  const float zb[] = {0.2f, 0.1f, -0.3f, -0.25f, -0.05f};
  const float k1[] = {0.3f, 0.5f, 0.4f, 0.6f, 0.2f};
  const float k2[] = {0.1f, 0.4f, 0.0f, 0.3f, 0.2f};
  for (int i = 1; i <= 5; ++i) {
    a.HBTOT(i) = hb[i - 1];
    a.CGTOT(i) = cg[i - 1];
    a.ZBTOT(i) = zb[i - 1];
    a.KAP1N(i) = k1[i - 1];
    a.KAP2N(i) = k2[i - 1];
    b.HBTOT(6 - i) = hb[i - 1];
    b.CGTOT(6 - i) = cg[i - 1];
    b.ZBTOT(6 - i) = -zb[i - 1];
    b.KAP1N(6 - i) = k1[i - 1];
    b.KAP2N(6 - i) = k2[i - 1];
  }
  for (int l = 1; l <= 4; ++l) {
    b.DCLOS(5 - l) = a.DCLOS(l);
    b.ABH(5 - l) = a.ABH(l);
    b.DX(5 - l) = a.DX(l);
  }
  const StabilResult sa = a.run(1.0f), sb = b.run(1.0f);
  EXPECT_GT(sa.STAB2, 0.0f);
  EXPECT_EQ(sa.STAB1, sb.STAB1);
  EXPECT_EQ(sa.STAB2, sb.STAB2);
}

TEST(Stabil, SecondTermOnlyWhereHeightGradientTransportActs) {
  Grid g;
  const float hb[] = {2, 0.5f, 1, 3, 0.2f};
  for (int i = 1; i <= 5; ++i) {
    g.HBTOT(i) = hb[i - 1];
    g.CGTOT(i) = 2.0f;
    g.ZBTOT(i) = -0.6f;
  }
  // Positive gradient terms at walls 2 and 4 (not 3); the second term is the
  // larger of theirs, and nothing once K2 stops acting at both.
  const float both = g.run(1.0f).STAB2;
  g.KAP2N(4) = 0.000999f;
  const float wall2 = g.run(1.0f).STAB2;
  EXPECT_GT(both, wall2);
  EXPECT_GT(wall2, 0.0f);
  g.KAP2N(2) = 0.000999f;
  const StabilResult s = g.run(1.0f);
  EXPECT_EQ(s.STAB2, 0.0f);
  EXPECT_GT(s.STAB1, 0.0f);
  g.KAP2N(2) = 0.001f;
  EXPECT_FLOAT_EQ(g.run(1.0f).STAB2, wall2 * 0.001f / 0.2f);
}

TEST(Stabil, OnlyPositiveGradientTermsCount) {
  // Heights rise alongshore while the waves come from the other side: every
  // gradient term is negative, so the second term vanishes.
  Grid g;
  for (int i = 1; i <= 5; ++i) {
    g.HBTOT(i) = 0.5f * i;
    g.CGTOT(i) = 2.0f;
    g.ZBTOT(i) = -0.3f;
  }
  EXPECT_EQ(g.run(1.0f).STAB2, 0.0f);
  // Reversing the wave angle makes them positive.
  g.ZBTOT.fill(0.3f);
  EXPECT_GT(g.run(1.0f).STAB2, 0.0f);
}

}  // namespace
}  // namespace shoalix
