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
  // Hb^2 Cg over walls 1..3 is 1, 4, 4: the first maximum (wall 2) wins.
  // Wall 4 (= NX) has 18 but lies outside the search.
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
  // STAB1 = 2 * 0.5 * 4 * 1 * 3600 / ((8 + 2) * 30^2) = 1.6.
  // Gradient terms (H(i+1) - H(i-1)) sin(theta(i)) for walls 2..4:
  // sin 0.1, sin 0.3, -sin(-0.5) = 0.4794 -> wall 4:
  // STAB2 = 0.3 * 9 * 2 * 0.4794255 * 3600 / ((4 + 1) * 400) / (2 * 20).
  const StabilResult s = g.run(1.0f);
  EXPECT_NEAR(s.STAB1, 1.6, 1e-6);
  const double stab2 = 0.3 * 9 * 2 * std::sin(0.5) * 3600.0 / (5.0 * 400.0) / 40.0;
  EXPECT_NEAR(s.STAB2, stab2, 1e-6 * stab2);

  // Both terms scale with the time step.
  const StabilResult s2 = g.run(2.0f);
  EXPECT_FLOAT_EQ(s2.STAB1, 2.0f * s.STAB1);
  EXPECT_FLOAT_EQ(s2.STAB2, 2.0f * s.STAB2);
}

TEST(Stabil, SecondTermNeedsHeightGradientTransport) {
  Grid g;
  const float hb[] = {0.5f, 2, 1, 3, 0.2f};
  for (int i = 1; i <= 5; ++i) {
    g.HBTOT(i) = hb[i - 1];
    g.CGTOT(i) = 2.0f;
    g.ZBTOT(i) = -0.6f;
  }
  // Largest Hb^2 Cg over walls 1..3 is at wall 2; strong gradients elsewhere.
  ASSERT_GT(g.run(1.0f).STAB2, 0.0f);
  g.KAP2N(2) = 0.000999f;
  const StabilResult s = g.run(1.0f);
  EXPECT_EQ(s.STAB2, 0.0f);
  EXPECT_GT(s.STAB1, 0.0f);
  // Only the coefficient at that wall matters.
  g.KAP2N(2) = 0.001f;
  EXPECT_GT(g.run(1.0f).STAB2, 0.0f);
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
