#include "transport/ysexp.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "case_builder.hpp"

namespace shoalix {
namespace {

// A strip of NX cells with arrays of exactly the grid's size, so that any
// access beyond cell NX or wall NX+1 stops the test.
struct Strip {
  int NX;
  Array1<float> DD, DX, Q;
  Array1<double> QQ, YS, Y;
  Array1<int> LINL;

  explicit Strip(int nx, const std::vector<float>& q)
      : NX(nx), DD(nx, 360.0f), DX(nx, 50.0f), Q(nx + 1), QQ(nx), YS(nx, -9999.0),
        Y(nx), LINL(nx) {
    for (int i = 1; i <= nx + 1; ++i) Q(i) = q[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= nx; ++j) Y(j) = 100.0 + 3.0 * j;
  }
  void run() { YSEXP(DD, NX, QQ, Q, YS, Y, DX, LINL); }

  // The plain explicit update of cell j with the current transport.
  double plain(int j) const {
    return Y(j) - static_cast<double>(DD(j) / DX(j) * (Q(j + 1) - Q(j))) +
           static_cast<double>(DD(j)) * QQ(j);
  }
  // Volume in units of transport times the step: sum of Y DX / DD.
  double volume() const {
    double v = 0;
    for (int j = 1; j <= NX; ++j) v += Y(j) * DX(j) / DD(j);
    return v;
  }
};

TEST(Ysexp, WithoutWallsEveryCellTakesThePlainUpdate) {
  // Sign patterns of Q over walls 1..7 covering through cells, runs toward
  // lower numbers, converging and diverging cells and the last-cell cases.
  const std::vector<std::vector<float>> patterns = {
      {0.1f, 0.2f, 0.3f, 0.2f, 0.4f, 0.1f, 0.2f},
      {-0.1f, -0.2f, -0.3f, -0.2f, -0.4f, -0.1f, -0.2f},
      {0.2f, 0.3f, -0.1f, -0.4f, 0.2f, 0.5f, -0.3f},
      {-0.2f, 0.3f, 0.1f, -0.4f, -0.2f, 0.5f, 0.3f},
      {0.2f, 0.1f, 0.3f, 0.2f, 0.1f, 0.4f, -0.3f},
      {0.2f, 0.1f, 0.3f, 0.2f, 0.1f, -0.4f, 0.3f},
      {0.2f, 0.1f, 0.3f, 0.2f, 0.1f, -0.4f, -0.3f},
      {0.0f, 0.0f, -0.1f, 0.0f, 0.0f, -0.2f, 0.0f},
  };
  for (const auto& q : patterns) {
    Strip s(6, q);
    s.QQ(3) = 1e-4;
    std::vector<double> expected;
    for (int j = 1; j <= 6; ++j) expected.push_back(s.plain(j));
    s.run();
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(s.Y(j), expected[j - 1]) << "cell " << j;
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(s.Q(i), q[i - 1]);
  }
}

TEST(Ysexp, ThroughCellStopsOnWallAndPassesOnlyWhatItCanGive) {
  // Cell 3 loses 0.4 m3/s net: 2.88 m in the step, but its wall is 1 m behind.
  Strip s(6, {0.1f, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f});
  s.YS(3) = s.Y(3) - 1.0;
  const double v0 = s.volume();
  const double y4 = s.Y(4);
  s.run();
  EXPECT_EQ(s.Y(3), s.YS(3));
  // Outflow cut to the inflow plus what 1 m of cell 3 holds.
  EXPECT_NEAR(s.Q(4), 0.1 + 1.0 * 50.0 / 360.0, 1e-6);
  // Cell 4 receives the cut transport.
  EXPECT_NEAR(s.Y(4), y4 - 360.0 / 50.0 * (0.5 - s.Q(4)), 1e-6);
  EXPECT_NEAR(s.volume() - v0, -(s.Q(7) - s.Q(1)), 1e-7);
}

TEST(Ysexp, DivergingCellAtWallSplitsItsSandInProportion) {
  // Cell 3 feeds both sides (0.2 to the left, 0.6 to the right).
  Strip s(6, {-0.2f, -0.2f, -0.2f, 0.6f, 0.6f, 0.6f, 0.6f});
  s.YS(3) = s.Y(3) - 2.0;
  const double v0 = s.volume();
  const double y2 = s.Y(2);
  s.run();
  EXPECT_EQ(s.Y(3), s.YS(3));
  EXPECT_NEAR(s.Q(4) - s.Q(3), 2.0 * 50.0 / 360.0, 1e-6);
  EXPECT_NEAR(s.Q(3) / s.Q(4), -0.2 / 0.6, 1e-6);
  // The back-swept cell 2 receives the cut left-going transport.
  EXPECT_NEAR(s.Y(2), y2 - 360.0 / 50.0 * (s.Q(3) - (-0.2)), 1e-6);
  EXPECT_NEAR(s.volume() - v0, -(s.Q(7) - s.Q(1)), 1e-7);
}

TEST(Ysexp, BackSweepCarriesTheCutDownTheRun) {
  // Sand moves toward lower numbers; cell 3 loses 0.4 but its wall is 1 m
  // behind; cells 2 and 1 then receive less.
  Strip s(6, {-0.5f, -0.5f, -0.5f, -0.1f, -0.1f, -0.1f, -0.1f});
  s.YS(3) = s.Y(3) - 1.0;
  const double v0 = s.volume();
  const double y2 = s.Y(2);
  s.run();
  EXPECT_EQ(s.Y(3), s.YS(3));
  EXPECT_NEAR(s.Q(3), -0.1 - 50.0 / 360.0, 1e-6);
  EXPECT_NEAR(s.Y(2), y2 - 360.0 / 50.0 * (s.Q(3) - (-0.5)), 1e-6);
  EXPECT_NEAR(s.volume() - v0, -(s.Q(7) - s.Q(1)), 1e-7);
}

TEST(Ysexp, LastCellAtWall) {
  // room: what 0.5 m of the last cell holds, as a rate.
  const double room = 0.5 * 50.0 / 360.0;
  struct Case {
    const char* name;
    std::vector<float> q;
    bool proportional;  // both outflows cut in proportion, else only the left one
  };
  const Case cases[] = {
      {"sand leaves to the left only", {-0.4f, -0.4f, -0.4f, -0.4f, -0.4f, -0.1f}, false},
      {"sand leaves to both sides", {-0.2f, -0.2f, -0.2f, -0.2f, -0.2f, 0.6f}, true},
      // The run starts at the converging cell NX-1: the last cell still
      // gives to both sides, and cutting only its left outflow would turn
      // it around and take sand from cell NX-1 after cell NX-2 has moved.
      {"run from a converging cell NX-1", {0.2f, 0.2f, 0.2f, 0.2f, -0.2f, 0.6f}, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Strip s(5, tc.q);
    s.YS(5) = s.Y(5) - 0.5;
    const double v0 = s.volume();
    s.run();
    EXPECT_EQ(s.Y(5), s.YS(5));
    EXPECT_NEAR(s.Q(6) - s.Q(5), room, 1e-6);
    if (tc.proportional) {
      EXPECT_NEAR(s.Q(5) / s.Q(6), tc.q[4] / tc.q[5], 1e-6);
    } else {
      EXPECT_EQ(s.Q(6), tc.q[5]);
    }
    EXPECT_NEAR(s.volume() - v0, -(s.Q(6) - s.Q(1)), 1e-7);
  }
}

TEST(Ysexp, WallSeawardOfShorelinePullsShorelineOntoIt) {
  // No transport; cell 2's wall lies 3 m seaward. The sand comes from the
  // next cell down the sweep.
  Strip s(5, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  s.YS(2) = s.Y(2) + 3.0;
  const double v0 = s.volume();
  const double y3 = s.Y(3);
  s.run();
  EXPECT_EQ(s.Y(2), s.YS(2));
  EXPECT_NEAR(s.Y(3), y3 - 3.0, 1e-6);
  EXPECT_NEAR(s.volume() - v0, 0.0, 1e-7);
}

TEST(Ysexp, InletCellsKeepTheirPosition) {
  const std::vector<std::vector<float>> patterns = {
      {0.1f, 0.2f, 0.3f, 0.2f, 0.4f, 0.1f, 0.2f},
      {-0.1f, -0.2f, -0.3f, -0.2f, -0.4f, -0.1f, -0.2f},
      {0.2f, -0.3f, 0.1f, -0.4f, 0.2f, 0.5f, -0.3f},
  };
  for (const auto& q : patterns) {
    Strip s(6, q);
    s.LINL(3) = s.LINL(4) = 1;
    s.YS(3) = s.Y(3) + 5.0;  // a wall would pull it, were it not an inlet
    std::vector<double> expected;
    for (int j = 1; j <= 6; ++j) expected.push_back(s.plain(j));
    const double y3 = s.Y(3), y4 = s.Y(4);
    s.run();
    EXPECT_EQ(s.Y(3), y3);
    EXPECT_EQ(s.Y(4), y4);
    for (int j : {1, 2, 5, 6}) EXPECT_EQ(s.Y(j), expected[j - 1]) << j;
  }
}

TEST(Ysexp, InletAtLastCellEndsTheSweepAtTheGrid) {
  // Sand leaving through the right boundary wall toward lower numbers, or
  // converging on the last cell: nothing beyond wall NX+1 is touched.
  for (const auto& q : std::vector<std::vector<float>>{
           {-0.1f, -0.2f, -0.3f, -0.2f, -0.4f, -0.1f},
           {-0.1f, -0.2f, 0.3f, 0.2f, 0.4f, -0.1f}}) {
    Strip s(5, q);
    s.LINL(5) = 1;
    std::vector<double> expected;
    for (int j = 1; j <= 5; ++j) expected.push_back(s.plain(j));
    const double y5 = s.Y(5);
    s.run();
    EXPECT_EQ(s.Y(5), y5);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(s.Y(j), expected[j - 1]) << j;
  }
}

TEST(Ysexp, RandomCoastsConserveVolumeAndRespectWalls) {
  // Random transport and walls behind the shoreline: every cell ends on or
  // seaward of its wall, every cell's change is the one-line update with the
  // final transport, and the volume change is the net boundary flux.
  std::mt19937 rng(20240601);
  std::uniform_real_distribution<float> qd(-0.5f, 0.5f);
  std::uniform_real_distribution<double> gap(0.0, 3.0);
  std::bernoulli_distribution walled(0.6);
  for (int trial = 0; trial < 300; ++trial) {
    const int NX = 8;
    std::vector<float> q(NX + 1);
    for (float& v : q) v = qd(rng);
    Strip s(NX, q);
    for (int j = 1; j <= NX; ++j)
      if (walled(rng)) s.YS(j) = s.Y(j) - gap(rng);
    const Strip before = s;
    s.run();
    SCOPED_TRACE(trial);
    for (int j = 1; j <= NX; ++j) {
      EXPECT_GE(s.Y(j), s.YS(j)) << j;
      const double update = before.Y(j) - s.DD(j) / s.DX(j) * (double(s.Q(j + 1)) - s.Q(j));
      EXPECT_NEAR(s.Y(j), update, 1e-5) << j;
    }
    EXPECT_NEAR(s.volume() - before.volume(), -(double(s.Q(NX + 1)) - s.Q(1)), 1e-6);
  }
}

// Free ends (no groin on the end wall) beside seawalls: whatever the walls
// cut, a pinned end cell stays where it is and a moving one moves by its
// advance, every cell takes the one-line update with the final transport
// and the volume changes by the net flux through the end walls.
TEST(Ysexp, FreeEndsKeepTheirRuleThroughTheCuts) {
  std::mt19937 rng(20250305);
  std::uniform_real_distribution<float> qd(-0.5f, 0.5f);
  std::uniform_real_distribution<double> gap(0.0, 2.0);
  std::bernoulli_distribution walled(0.7);
  const float advances[] = {0.0f, 0.3f, -0.4f};
  for (int trial = 0; trial < 300; ++trial) {
    const int NX = 7;
    std::vector<float> q(NX + 1);
    for (float& v : q) v = qd(rng);
    Strip s(NX, q);
    FreeEnds ends;
    ends.left = ends.right = true;
    ends.RL = advances[trial % 3];
    ends.RR = advances[(trial / 3) % 3];
    s.Q(1) = ends.left_wall(s.Q, s.DX, s.DD);
    s.Q(NX + 1) = ends.right_wall(s.Q, s.DX, s.DD, NX);
    // Walls on the cells between the ends, none on the end cells.
    for (int j = 2; j <= NX - 1; ++j)
      if (walled(rng)) s.YS(j) = s.Y(j) - gap(rng);
    const Strip before = s;
    YSEXP(s.DD, NX, s.QQ, s.Q, s.YS, s.Y, s.DX, s.LINL, ends);
    SCOPED_TRACE(testing::Message() << "trial " << trial << ", RL " << ends.RL << ", RR "
                                    << ends.RR);
    if (ends.RL == 0.0f) {
      EXPECT_EQ(s.Y(1), before.Y(1));
    }
    if (ends.RR == 0.0f) {
      EXPECT_EQ(s.Y(NX), before.Y(NX));
    }
    EXPECT_NEAR(s.Y(1) - before.Y(1), ends.RL, 1e-6);
    EXPECT_NEAR(s.Y(NX) - before.Y(NX), ends.RR, 1e-6);
    for (int j = 1; j <= NX; ++j) {
      EXPECT_GE(s.Y(j), s.YS(j)) << j;
      const double update = before.Y(j) - s.DD(j) / s.DX(j) * (double(s.Q(j + 1)) - s.Q(j));
      EXPECT_NEAR(s.Y(j), update, 1e-5) << j;
    }
    EXPECT_NEAR(s.volume() - before.volume(), -(double(s.Q(NX + 1)) - s.Q(1)), 1e-6);
  }
}

// Sources on cells that reach their wall (a bypass operation in front of a
// seawall): the cut transport leaves the source in the cell, so every cell
// still takes the one-line update with its source, and the volume change is
// the net boundary flux plus every source. Removals are as the bypass
// operations give them: never more than the sand seaward of the wall.
TEST(Ysexp, SourcesAtWallsArePlacedInFull) {
  std::mt19937 rng(20240917);
  std::uniform_real_distribution<float> qd(-0.5f, 0.5f);
  std::uniform_real_distribution<double> gap(0.0, 3.0), source(-2e-3, 4e-3);
  for (int trial = 0; trial < 300; ++trial) {
    const int NX = 8;
    std::vector<float> q(NX + 1);
    for (float& v : q) v = qd(rng);
    Strip s(NX, q);
    for (int j = 1; j <= NX; ++j) {
      s.YS(j) = s.Y(j) - gap(rng);
      s.QQ(j) = std::max(source(rng), (s.YS(j) - s.Y(j)) / s.DD(j));
    }
    const Strip before = s;
    s.run();
    SCOPED_TRACE(trial);
    double sources = 0.0;
    for (int j = 1; j <= NX; ++j) {
      EXPECT_GE(s.Y(j), s.YS(j)) << j;
      const double update = before.Y(j) - s.DD(j) / s.DX(j) * (double(s.Q(j + 1)) - s.Q(j)) +
                            s.DD(j) * s.QQ(j);
      EXPECT_NEAR(s.Y(j), update, 1e-5) << j;
      sources += s.QQ(j) * s.DX(j);
    }
    EXPECT_NEAR(s.volume() - before.volume(), -(double(s.Q(NX + 1)) - s.Q(1)) + sources, 1e-6);
  }
}

// The seawall line as the set-up builds it, on a coast of 10 cells of 10
// length units whose regional contour rises 2 units a cell and whose
// shoreline lies 40 units out: far landward without seawalls; with a
// seawall from cell 3 (5 units out) to cell 7 (13 units out), linear
// between, in metres and from the regional contour.
TEST(SeawallLine, RunsLinearlyBetweenItsEndsInBothUnitSystems) {
  for (const bool metric : {true, false}) {
    for (const bool seawall : {false, true}) {
      SCOPED_TRACE(testing::Message() << (metric ? "metric" : "feet")
                                      << (seawall ? ", seawall" : ", none"));
      test::Coast k;
      k.nx = 10;
      k.dx = 10.0f;
      k.shoreline = [](int) { return 40.0; };
      k.regional_contour = [](int i) { return 2.0 * i; };
      k.extra = std::string(metric ? "" : "GENUNITS: (ft)\n") +
                (seawall ? "ISWBEG: 3\nISWEND: 7\nSWY1: 5\nSWY2: 13\n" : "");
      test::SetUpModel f(k);
      ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
      const double lenfac = f.m.cfg.LENFAC;
      EXPECT_EQ(lenfac, metric ? 1.0f : 0.3048f);
      for (int i = 1; i <= 10; ++i) {
        if (!seawall) {
          EXPECT_EQ(f.m.oth.YS(i), -9999.0) << i;
        } else if (i >= 3 && i <= 7) {
          // 5, 7, 9, 11, 13 units from the x axis at cells 3 to 7.
          EXPECT_NEAR(f.m.oth.YS(i), (5.0 + 2.0 * (i - 3) - 2.0 * i) * lenfac, 1e-5) << i;
        } else {
          EXPECT_NEAR(f.m.oth.YS(i), (-9999.0 - 2.0 * i) * lenfac, 1e-2) << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace shoalix
