#include "transport/transe.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "transport/coast_fixture.hpp"

namespace shoalix {
namespace {

using test::TransportCoast;

constexpr float kHalfPi = 1.5707964f;

// An irregular coast: waves vary alongshore in height and angle, the
// shoreline is wavy and the profile height differs from cell to cell.
void make_irregular(TransportCoast& k) {
  const int NX = k.NX();
  for (int i = 1; i <= NX + 1; ++i)
    k.wave(i, 1.0f + 0.3f * std::sin(0.9f * i), 0.35f * std::cos(0.7f * i) + 0.1f);
  for (int j = 1; j <= NX; ++j) {
    k.m.oth.Y(j) = 80.0 + 6.0 * std::sin(1.3 * j);
    k.m.cfg.DCLOS(j) = 6.0f + 0.5f * static_cast<float>(j % 3);
  }
}

TEST(Transe, AngleTermIsTheClassicEnergyFluxForm) {
  // With a uniform height there is no alongshore gradient; without tide the
  // transport must be KAP1N*H^2*Cg*sin(2 alpha) at every interior wall.
  const float angles[] = {0.3f, 0.05f, -0.2f, 0.0f, 0.45f, -0.785f, 1.1f, -1.4f, -0.6f};
  for (const float h : {0.4f, 1.0f, 2.5f}) {
    TransportCoast k(8);
    for (int i = 1; i <= 9; ++i) k.wave(i, h, angles[i - 1]);
    TRANSE(k.m);
    for (int i = 2; i <= 8; ++i) {
      SCOPED_TRACE(testing::Message() << "h " << h << " wall " << i);
      EXPECT_NEAR(k.m.oth.Q(i), k.classic(i), 2e-6 * std::fabs(k.classic(i)) + 1e-9);
    }
    EXPECT_EQ(k.m.oth.Q(4), 0.0f);  // waves normal to the shore
  }
}

TEST(Transe, TidalCurrentAddsInProportionToHeightAndCelerity) {
  TransportCoast k(6);
  k.uniform_waves(1.2f, 0.3f);
  k.wave(4, 0.0f, 0.3f);  // no waves at wall 4
  k.m.tid.VTIDE.fill(1, 7, 0.4f);
  TRANSE(k.m);
  const A2Cfg& c = k.m.cfg;
  const A2Other& o = k.m.oth;
  EXPECT_EQ(o.Q(4), 0.0f);
  // Tidal part: H^1.5 Cg 4 KAP1N/2.7 cos(alpha) VTIDE sqrt(1.416/(gamma g)).
  const double h = 1.2, cg = o.CGTOT(6);
  const double tide = std::pow(h, 1.5) * cg * 4.0 * c.KAP1N(6) / 2.7 * std::cos(0.3) * 0.4 *
                      std::sqrt(1.416 / c.GAMMA / c.GRAV);
  EXPECT_NEAR(o.Q(6), k.classic(6) + tide, 1e-6 * std::fabs(o.Q(6)));
}

TEST(Transe, GradientTermDrivesSandDownTheHeightGradient) {
  // Normal incidence, height growing alongshore: sand moves from the high
  // waves toward the low ones, at the rate of the K2 term.
  TransportCoast k(6);
  for (int i = 1; i <= 7; ++i) k.wave(i, 0.5f + 0.1f * i, 0.0f);
  TRANSE(k.m);
  const A2Cfg& c = k.m.cfg;
  const A2Other& o = k.m.oth;
  for (int i = 2; i <= 6; ++i) EXPECT_LT(o.Q(i), 0.0f) << i;
  // Interior wall 4 by hand: central difference of UM^2 = gamma g H/(4*1.416).
  auto um2 = [&](int j) { return c.GAMMA * c.GRAV * o.HBTOT(j) * 0.25 / 1.416; };
  const double G = um2(5) - um2(3);
  const double um = std::sqrt(um2(4));
  const double vl = -2.7 * c.K2N(4) / c.K1N(4) * um * 4.0 / c.GAMMA / c.GRAV / c.DX(4) * 0.5 * G /
                    o.SLOPE(4);
  const double q = std::pow(o.HBTOT(4), 1.5) * o.CGTOT(4) * 4.0 * c.KAP1N(4) / 2.7 * vl *
                   std::sqrt(1.416 / c.GAMMA / c.GRAV);
  EXPECT_NEAR(o.Q(4), q, 1e-5 * std::fabs(q));
}

TEST(Transe, GradientPartDoesNotDependOnK1) {
  // The K2 part of the transport is independent of K1, so a wall with K1 = 0
  // keeps exactly that part (and no NaN).
  auto q_at_4 = [](float k1, float k2) {
    TransportCoast k(6);
    for (int i = 1; i <= 7; ++i) k.wave(i, 0.5f + 0.1f * i, 0.2f);
    k.m.cfg.K1N(4) = k1;
    k.m.cfg.K2N(4) = k2;
    setup_transport_constants(k.m);
    update_kap2n(k.m);
    TRANSE(k.m);
    return static_cast<double>(k.m.oth.Q(4));
  };
  const double gradient_part = q_at_4(0.5f, 0.25f) - q_at_4(0.5f, 0.0f);
  ASSERT_NE(gradient_part, 0.0);
  EXPECT_NEAR(q_at_4(0.0f, 0.25f), gradient_part, 1e-4 * std::fabs(gradient_part));
  EXPECT_EQ(q_at_4(0.0f, 0.0f), 0.0);
}

TEST(Transe, VolumeIsConservedWithPinnedEnds) {
  TransportCoast k(12);
  make_irregular(k);
  const double before = k.volume();
  const std::vector<double> y0 = k.shoreline();
  TRANSE(k.m);
  const A2Other& o = k.m.oth;
  const int NX = k.NX();
  EXPECT_EQ(o.Q(1), o.Q(2));
  EXPECT_EQ(o.Q(NX + 1), o.Q(NX));
  const double dts = k.m.cfg.DT * 3600.0;
  EXPECT_NEAR(k.volume() - before, -(o.Q(NX + 1) - o.Q(1)) * dts, 1e-6 * dts);
  // Pinned ends: neither end cell moves, while the coast between does.
  EXPECT_NEAR(o.Y(1), y0[0], 1e-9);
  EXPECT_NEAR(o.Y(NX), y0[NX - 1], 1e-9);
  double moved = 0;
  for (int j = 1; j <= NX; ++j) moved += std::fabs(o.Y(j) - y0[j - 1]);
  EXPECT_GT(moved, 0.1);

  // The parts of the step add up to the net and gross transport.
  for (int i = 1; i <= NX + 1; ++i) {
    EXPECT_EQ(o.QLSUM(i) + o.QRSUM(i), o.Q(i));
    EXPECT_EQ(o.QGSUM(i), std::fabs(o.Q(i)));
    EXPECT_LE(o.QLSUM(i), 0.0f);
    EXPECT_GE(o.QRSUM(i), 0.0f);
    EXPECT_EQ(o.QSUM(i), o.Q(i));
    EXPECT_EQ(o.YOLD(std::min(i, NX)), y0[std::min(i, NX) - 1]);
  }
}

TEST(Transe, StraightBeachUnderUniformWavesDoesNotChange) {
  for (const float alpha : {0.25f, -0.6f}) {
    TransportCoast k(10);
    k.uniform_waves(1.5f, alpha);
    for (int j = 1; j <= 10; ++j) k.m.oth.Y(j) = 42.0;
    TRANSE(k.m);
    EXPECT_NE(k.m.oth.Q(5), 0.0f);
    for (int i = 2; i <= 11; ++i) EXPECT_EQ(k.m.oth.Q(i), k.m.oth.Q(1));
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(k.m.oth.Y(j), 42.0) << j;
  }
}

// Builds the mirror image of a coast: cells and walls reversed, angles negated.
void mirror(const TransportCoast& a, TransportCoast& b) {
  const int NX = a.NX();
  for (int i = 1; i <= NX + 1; ++i) {
    const int w = NX + 2 - i;
    b.m.oth.HBTOT(i) = a.m.oth.HBTOT(w);
    b.m.oth.CGTOT(i) = a.m.oth.CGTOT(w);
    b.m.oth.ZBTOT(i) = -a.m.oth.ZBTOT(w);
    b.m.oth.ZSC(i) = -a.m.oth.ZSC(w);
  }
  for (int j = 1; j <= NX; ++j) {
    b.m.oth.Y(j) = a.m.oth.Y(NX + 1 - j);
    b.m.cfg.DCLOS(j) = a.m.cfg.DCLOS(NX + 1 - j);
  }
}

TEST(Transe, MirrorImageGivesMirrorResults) {
  struct Case {
    const char* name;
    // Angles to set at given walls after the irregular waves.
    std::vector<std::pair<int, float>> angles;
  };
  const Case cases[] = {
      {"oblique waves", {}},
      {"high angle toward higher numbers", {{4, 1.8f}, {5, 1.9f}}},
      {"high angle toward lower numbers", {{7, -1.75f}, {8, -2.0f}}},
      {"high angles pointing apart", {{5, -1.7f}, {6, 1.8f}, {7, 1.9f}}},
      {"high angle at the first walls", {{1, 2.0f}, {2, -1.9f}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    TransportCoast a(10), b(10);
    make_irregular(a);
    for (const auto& [wall, alpha] : tc.angles) a.m.oth.ZBTOT(wall) = alpha;
    mirror(a, b);
    TRANSE(a.m);
    TRANSE(b.m);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(b.m.oth.Q(i), -a.m.oth.Q(12 - i)) << "wall " << i;
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(b.m.oth.Y(j), a.m.oth.Y(11 - j)) << "cell " << j;
  }
}

// The gradient term beside a breakwater whose shoreline has reached its
// line: cells 6 and 7 tombolos, cell 8 held at the line, cells 5 and 9 in
// the lee. The mirror image gives the negated term at every mirrored wall; the
// walls beside a tombolo cell have none, a wall next to one takes the
// one-sided difference away from it, and no difference reads a wall beside
// the held cell.
TEST(Transe, GradientTermMirrorsBesideTombolosAndHeldCells) {
  TransportCoast a(12), b(12);
  const int NX = 12;
  for (TransportCoast* k : {&a, &b})
    for (int j = 1; j <= NX; ++j) k->m.oth.DBY(j) = 99999.0;
  for (int i = 1; i <= NX + 1; ++i) a.m.oth.UM(i) = 0.8f + 0.3f * std::sin(0.9f * i);
  for (int j = 1; j <= NX; ++j) a.m.oth.Y(j) = 80.0 + 6.0 * std::sin(1.3 * j);
  for (int j = 5; j <= 9; ++j) {
    a.m.spd.LDB(j) = ldb::SEAWARD;
    a.m.oth.DBY(j) = 95.0;
  }
  a.m.spd.LDB(6) = a.m.spd.LDB(7) = ldb::TOMBOLO;
  a.m.oth.Y(6) = a.m.oth.Y(7) = a.m.oth.Y(8) = 95.0;
  for (int i = 1; i <= NX + 1; ++i) b.m.oth.UM(i) = a.m.oth.UM(NX + 2 - i);
  for (int j = 1; j <= NX; ++j) {
    b.m.oth.Y(j) = a.m.oth.Y(NX + 1 - j);
    b.m.oth.DBY(j) = a.m.oth.DBY(NX + 1 - j);
    b.m.spd.LDB(j) = a.m.spd.LDB(NX + 1 - j);
  }
  auto G = [&](const TransportCoast& k, int i) { return gradient_term(k.m, i, NX + 1); };
  auto UM2 = [&](int i) { return a.m.oth.UM(i) * a.m.oth.UM(i); };
  for (int i = 1; i <= NX + 1; ++i) EXPECT_EQ(G(b, NX + 2 - i), -G(a, i)) << "wall " << i;
  for (int i : {6, 7, 8}) EXPECT_EQ(G(a, i), 0.0f) << "wall " << i;  // beside a tombolo cell
  EXPECT_EQ(G(a, 4), UM2(5) - UM2(3));
  EXPECT_EQ(G(a, 5), 2.0f * (UM2(5) - UM2(4)));  // wall 6, beside the tombolo, blocks
  EXPECT_NE(G(a, 5), 0.0f);
  EXPECT_EQ(G(a, 9), 0.0f);  // one-sided away from wall 8, but itself beside the held cell 8
  EXPECT_EQ(G(a, 10), 0.0f);  // its difference reads wall 9
}

// A wall with a blocked wall on either side (a groin two walls from a grid
// end, two groins two walls apart) has no side to take the one-sided
// difference from, and no gradient; in the mirror image as well (the
// difference used to be taken toward the right groin or grid end, which the
// mirror image turned into the left one).
TEST(Transe, GradientTermIsZeroBetweenTwoBlockedWalls) {
  const int NX = 12;
  TransportCoast a(NX), b(NX);
  for (TransportCoast* k : {&a, &b})
    for (int j = 1; j <= NX; ++j) k->m.oth.DBY(j) = 99999.0;
  for (int i = 1; i <= NX + 1; ++i) a.m.oth.UM(i) = 0.8f + 0.3f * std::sin(0.9f * i);
  for (int j = 1; j <= NX; ++j) a.m.oth.Y(j) = 80.0 + 6.0 * std::sin(1.3 * j);
  for (int w : {3, 7, 9}) a.m.spd.LDG(w) = ldg::DIFFRACTING;
  for (int i = 1; i <= NX + 1; ++i) {
    b.m.oth.UM(i) = a.m.oth.UM(NX + 2 - i);
    b.m.spd.LDG(i) = a.m.spd.LDG(NX + 2 - i);
  }
  for (int j = 1; j <= NX; ++j) b.m.oth.Y(j) = a.m.oth.Y(NX + 1 - j);
  auto G = [&](const TransportCoast& k, int i) { return gradient_term(k.m, i, NX + 1); };
  auto UM2 = [&](int i) { return a.m.oth.UM(i) * a.m.oth.UM(i); };
  for (int i = 1; i <= NX + 1; ++i) EXPECT_EQ(G(b, NX + 2 - i), -G(a, i)) << "wall " << i;
  EXPECT_EQ(G(a, 2), 0.0f);  // between the grid end and the groin on wall 3
  EXPECT_EQ(G(a, 8), 0.0f);  // between the groins on walls 7 and 9
  EXPECT_EQ(G(b, 12), 0.0f);  // the mirror of wall 2: groin on wall 11, grid end
  EXPECT_EQ(G(a, 4), 2.0f * (UM2(5) - UM2(4)));    // blocked on the left only
  EXPECT_EQ(G(a, 6), 2.0f * (UM2(6) - UM2(5)));    // blocked on the right only
  EXPECT_EQ(G(a, 12), 2.0f * (UM2(12) - UM2(11)));  // beside the grid end only
  EXPECT_EQ(G(a, 5), UM2(6) - UM2(4));
}

TEST(Transe, HighAngleWallsTakeTheUpdriftNeighbourTransport) {
  TransportCoast k(10);
  make_irregular(k);
  k.m.oth.ZBTOT(4) = 1.8f;   // toward higher numbers: from wall 3
  k.m.oth.ZBTOT(8) = -1.8f;  // toward lower numbers: from wall 9
  k.m.oth.ZBTOT(7) = -1.9f;  // ... and wall 7 from the raised wall 8
  TRANSE(k.m);
  const A2Other& o = k.m.oth;
  ASSERT_GT(k.m.oth.ZBTOT(4) - k.m.oth.ZSC(4), kHalfPi);
  EXPECT_FLOAT_EQ(o.Q(4), 1.1f * o.Q(3));
  EXPECT_NE(o.Q(9), 0.0f);
  EXPECT_FLOAT_EQ(o.Q(8), 1.1f * o.Q(9));
  EXPECT_FLOAT_EQ(o.Q(7), 1.1f * o.Q(8));
}

TEST(Transe, MovingBoundaryMovesEndCellsByTheAdvance) {
  for (const float alpha : {0.0f, 0.4f, -0.9f}) {
    TransportCoast k(8);
    make_irregular(k);
    for (int i = 1; i <= 9; ++i) k.m.oth.ZBTOT(i) += alpha;
    k.m.cfg.RLMOV = 0.3f;
    k.m.cfg.RRMOV = -0.2f;
    const std::vector<double> y0 = k.shoreline();
    TRANSE(k.m);
    EXPECT_NEAR(k.m.oth.Y(1) - y0[0], 0.3, 1e-5);
    EXPECT_NEAR(k.m.oth.Y(8) - y0[7], -0.2, 1e-5);
  }
}

// TransportCoast with groins at walls 4 and 8 (the first buried) under uniform waves,
// so that no gradient term acts anywhere.
struct GroinCoast : TransportCoast {
  GroinCoast() : TransportCoast(10) {
    A2Spd& s = m.spd;
    s.NGR = 2;
    s.IXGR(1) = 4;
    s.IXGR(2) = 8;
    s.LDG(4) = 4;  // buried under a breakwater: passes everything
    s.LDG(7) = 2;
    s.LDG(8) = 1;
    s.LDG(9) = 2;
    s.PBG(1) = 0.0f;
  }
};

TEST(Transe, GroinPassesItsFractionAndPointerSkipsBuriedGroins) {
  for (const float pbg : {0.0f, 0.35f, 1.0f}) {
    GroinCoast k;
    k.uniform_waves(1.0f, 0.3f);
    k.m.spd.PBG(2) = pbg;
    TRANSE(k.m);
    SCOPED_TRACE(pbg);
    EXPECT_NEAR(k.m.oth.Q(4), k.classic(4), 1e-6 * k.classic(4));
    EXPECT_NEAR(k.m.oth.Q(8), pbg * k.classic(8), 1e-6 * k.classic(8));
  }
}

TEST(Transe, HighAngleAtImpermeableGroinPassesNothing) {
  GroinCoast k;
  k.uniform_waves(1.0f, 0.3f);
  k.m.oth.ZBTOT(8) = 1.8f;
  TRANSE(k.m);
  EXPECT_EQ(k.m.oth.Q(8), 0.0f);

  GroinCoast r;
  r.uniform_waves(1.0f, -0.3f);
  r.m.oth.ZBTOT(8) = -1.8f;
  r.m.spd.PBG(2) = 0.5f;
  TRANSE(r.m);
  EXPECT_FLOAT_EQ(r.m.oth.Q(8), 1.1f * 0.5f * r.m.oth.Q(9));
}

TEST(Transe, GroinOnBoundaryWallGatesTheBoundary) {
  TransportCoast k(8);
  k.uniform_waves(1.0f, -0.4f);  // sand moving toward wall 1
  k.m.spd.NGR = 1;
  k.m.spd.IXGR(1) = 1;
  k.m.spd.LDG(1) = 1;
  k.m.spd.LDG(2) = 2;
  k.m.spd.PBG(1) = 0.0f;
  k.m.cfg.RLMOV = 5.0f;  // not used at a gated boundary
  TRANSE(k.m);
  EXPECT_EQ(k.m.oth.Q(1), 0.0f);
  // Cell 1 receives from the right and loses nothing through the groin.
  EXPECT_NEAR(k.m.oth.Y(1) - 100.0,
              -k.m.oth.DD(1) / k.m.cfg.DX(1) * k.m.oth.Q(2), 1e-9);
}

TEST(Transe, TransportEnteringBreakwaterLeeIsPartlyDiverted) {
  // Breakwater over cells 5..8; the shoreline at wall 5 has reached its
  // line, so half of the transport entering from the left is diverted.
  TransportCoast k(10);
  k.uniform_waves(1.0f, 0.3f);
  for (int j = 5; j <= 8; ++j) {
    k.m.spd.LDB(j) = 1;
    k.m.oth.DBY(j) = 99.0;
  }
  TRANSE(k.m);
  EXPECT_NEAR(k.m.oth.QDB(5), 0.5 * k.classic(5), 1e-6 * k.classic(5));
  // The wall keeps the whole transport: the diverted part is taken off and
  // placed by the lee solution of the breakwater group (none is set up here).
  EXPECT_NEAR(k.m.oth.Q(5), k.classic(5), 1e-6 * k.classic(5));
  // Transport leaving the lee on the right is not diverted.
  EXPECT_EQ(k.m.oth.QDB(9), 0.0f);
}

TEST(Transe, InletTakesArrivingTransportAndReportsNoneAtItsWalls) {
  // Inlet over cells 5 and 6 with empty shoals and bars, which keep all
  // they take; sand moves toward higher numbers.
  TransportCoast k(10,
                   "IINLS: 5\nIINLE: 6\nIBYPL1: 2\nIBYPL2: 3\nIBYPR1: 8\nIBYPR2: 9\n"
                   "VVSEQ: 1000\nVVSFQ: 1000\nVVSBQL: 1000\nVVSBQR: 1000\nVVSAQL: 1000\n"
                   "VVSAQR: 1000\n");
  ASSERT_FALSE(k.outcome.stopped) << k.outcome.error;
  k.uniform_waves(1.0f, 0.3f);
  TRANSE(k.m);
  const A2Other& o = k.m.oth;
  const double q = k.classic(3);
  // Up-drift beach passes its sand into the inlet; inlet cells stay.
  for (int j = 1; j <= 6; ++j) EXPECT_NEAR(o.Y(j), 100.0, 1e-9) << j;
  // The first down-drift cell receives nothing and erodes.
  EXPECT_NEAR(o.Y(7), 100.0 - o.DD(7) / k.m.cfg.DX(7) * q, 1e-5);
  EXPECT_EQ(o.Q(5), 0.0f);
  EXPECT_EQ(o.Q(7), 0.0f);
  EXPECT_EQ(o.Q(4), o.Q(3));
  EXPECT_EQ(o.Q(8), o.Q(9));
}

TEST(Transe, SlopeAndGradientCoefficient) {
  // Each wall's slope comes from the closure depth of its own wave.
  TransportCoast k(4);
  k.m.cfg.APROF = 0.12f;
  const double dltz[] = {3.0, 3.0, 4.5, 6.0, 2.0};
  for (int i = 1; i <= 5; ++i) k.m.oth.DLTZ(i) = static_cast<float>(dltz[i - 1]);
  k.m.cfg.K2N(3) = 0.6f;
  update_kap2n(k.m);
  const double ckap1 = 0.6 * 1.65 * 2.3859324;
  for (int i = 1; i <= 5; ++i) {
    const double slope = std::sqrt(0.12 * 0.12 * 0.12 / dltz[i - 1]);
    EXPECT_NEAR(k.m.oth.SLOPE(i), slope, 1e-7) << i;
    EXPECT_NEAR(k.m.cfg.KAP2N(i), k.m.cfg.K2N(i) / (slope * 8.0 * ckap1), 1e-5 * k.m.cfg.KAP2N(i))
        << i;
  }
  EXPECT_EQ(k.m.cfg.K2N(3), 0.6f);
  EXPECT_EQ(k.m.cfg.K2N(5), 0.25f);
}

}  // namespace
}  // namespace shoalix
