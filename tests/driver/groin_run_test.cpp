// Whole runs with groins: the impoundment of an impermeable groin against
// the analytical solution of the one-line equation, mirror symmetry with a
// bypassed groin, gated boundaries, and a groin field run with the adaptive
// time step on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "case_builder.hpp"
#include "model/model.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::Result;
using test::run_case;
using test::TempDir;

// The integral of the complementary error function,
// ierfc(u) = exp(-u^2)/sqrt(pi) - u erfc(u).
double ierfc(double u) { return std::exp(-u * u) / std::sqrt(M_PI) - u * std::erfc(u); }

// An impermeable groin on a straight beach under a constant oblique wave
// traps the sand up-drift while its fillet stays short of the tip. For small
// angles the shoreline obeys dy/dt = eps d2y/dx2 with eps = 2 KAP1N Hb^2 Cgb
// cos(2 theta_b) / (DCLOS + BERMHT), and the groin holds the shoreline at the
// angle of zero transport, dy/ds = a = tan(2 theta_b)/2 in the linearised
// transport. The fillet is then y(s, t) = 2 a sqrt(eps t) ierfc(s / (2
// sqrt(eps t))) at distance s up-drift of the groin, and the down-drift
// beach erodes by its mirror image.
TEST(GroinRun, ImpoundmentFollowsTheAnalyticalSolution) {
  struct Case {
    const char* simdate;
    double days;
  };
  for (const Case& tc : {Case{"20010131", 30.0}, Case{"20020101", 365.0}}) {
    SCOPED_TRACE(tc.days);
    TempDir d;
    Coast c;
    c.nx = 200;  // 10 km of 50 m cells, the groin on wall 101 in the middle
    c.dt = 3.0f;
    c.wave_angle = 10.0;
    c.simdate = tc.simdate;
    c.straight_offshore_contour = true;
    c.extra = "IXNDG: 101\nYNDG: 350\nPNDG: 0\n";  // 250 m beyond the shoreline
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const Model& m = *r.model;

    // The breaking wave on the straight beach far from the groin.
    const double hb = m.oth.HBTOT(20), cg = m.oth.CGTOT(20), theta = m.oth.ZBTOT(20);
    const double D = 8.0 + 2.0;
    const double eps = 2.0 * m.cfg.KAP1N(20) * hb * hb * cg * std::cos(2.0 * theta) / D;
    const double a = std::tan(2.0 * theta) / 2.0;
    const double t = tc.days * 86400.0;
    const double root = std::sqrt(eps * t);
    auto fillet = [&](double s) { return 2.0 * a * root * ierfc(s / (2.0 * root)); };
    const double y0 = fillet(0.0);

    double worst = 0.0, gain = 0.0, loss = 0.0;
    const double dx = c.dx;
    for (int i = 1; i <= c.nx; ++i) {
      const double change = r.y[static_cast<std::size_t>(i - 1)] - 100.0;
      const bool up_drift = i <= 100;
      const double s = up_drift ? (100.5 - i) * dx : (i - 100.5) * dx;
      const double exact = up_drift ? fillet(s) : -fillet(s);
      worst = std::max(worst, std::fabs(change - exact));
      (up_drift ? gain : loss) += std::fabs(change) * dx;
    }
    EXPECT_LT(worst, 0.01 * y0) << "y(0) " << y0 << " eps " << eps << " a " << a;
    // The fillet holds what the down-drift beach lost: the transport of the
    // open beach for the time of the run, a eps t per unit profile height.
    EXPECT_NEAR(gain, loss, 1e-4 * gain);
    EXPECT_NEAR(gain, a * eps * t, 1e-3 * gain);
    // Still short of the tip: the groin has let nothing pass.
    EXPECT_LT(r.y[99] - 100.0, 0.5 * 250.0);
    EXPECT_EQ(m.spd.LDG(101), ldg::NON_DIFFRACTING);
    EXPECT_EQ(m.spd.PBG(1), 0.0f);
    EXPECT_EQ(m.oth.QSUM(101), 0.0f);
  }
}

TEST(GroinRun, MirrorImagesWithABypassedGroinGiveMirroredShorelines) {
  // A symmetric coast with a groin on the middle wall 51, 40 m beyond the
  // shoreline: the surf zone reaches past its tip, so part of the sand
  // bypasses it, more as the fillet grows. Waves of +15 and -15 degrees.
  const auto shape = [](int i) { return 100.0 + 15.0 * std::exp(-std::pow((i - 50.5) / 12.0, 2)); };
  TempDir d1, d2;
  Coast a;
  a.wave_angle = 15.0;
  a.shoreline = shape;
  a.extra = "IXNDG: 51\nYNDG: 140\nPNDG: 0.1\n";
  Coast b = a;
  b.wave_angle = -15.0;
  const Result ra = run_case(d1, a), rb = run_case(d2, b);
  ASSERT_EQ(ra.status, 0) << ra.console;
  ASSERT_EQ(rb.status, 0) << rb.console;
  EXPECT_GT(test::expect_mirrored(ra, rb, shape, 2e-3), 5.0);
  // The groin is active and passes some but not all of the sand.
  const float pbg = ra.model->spd.PBG(1);
  EXPECT_GT(pbg, 0.2f);
  EXPECT_LT(pbg, 1.0f);
  EXPECT_FLOAT_EQ(rb.model->spd.PBG(1), pbg);
}

TEST(GroinRun, GatedBoundariesKeepTheSandOnTheCoast) {
  // Long impermeable groins on both boundary walls (the right one holding
  // the shoreline normal to the x axis at the boundary): oblique waves
  // turn the beach between them without losing or gaining sand.
  TempDir d;
  Coast c;
  c.wave_angle = -10.0;
  c.extra =
      "LBCTYPE: 1\nLGROINY: 300\nRBCTYPE: 2\nRGROINY: 300\n"
      "IXNDG: 1\nYNDG: 400\nPNDG: 0\nIXNDG: 101\nYNDG: 400\nPNDG: 0\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;
  double volume = 0.0;
  for (int i = 1; i <= c.nx; ++i) volume += (m.oth.Y(i) - m.oth.YINIT(i)) * m.cfg.DX(i);
  // Sand driven to the left piles up against the left groin.
  const double gained = r.y[0] - 100.0;
  EXPECT_GT(gained, 10.0);
  EXPECT_LT(r.y[static_cast<std::size_t>(c.nx - 1)] - 100.0, -10.0);
  EXPECT_NEAR(volume, 0.0, 1e-5 * gained * c.dx * c.nx);
  EXPECT_EQ(m.oth.VNTOTCUM(1), 0.0f);
  EXPECT_EQ(m.oth.VNTOTCUM(c.nx + 1), 0.0f);
}

TEST(GroinRun, GroinFieldRunsAlikeWithTheAdaptiveTimeStepOnAndOff) {
  // Five groins 60 m long every 1 km on a 5 km beach under a one-year wave
  // of 1.5 m from 20 degrees: the surf zone reaches past their tips, so
  // part of the sand bypasses them while fillets grow against them. The
  // right boundary is gated by a groin 40 m long, past which sand leaves
  // the coast. A day-long step halved by the adaptive time step until it
  // is stable ends close to a run at a fixed stable step, and both keep
  // the volume: the beach gains what enters at wall 1 less what leaves
  // past the boundary groin.
  auto field = [](float dt, bool adaptive) {
    Coast c;
    c.wave_height = 1.5;
    c.wave_angle = 20.0;
    c.dt = dt;
    c.dtsave = 24.0f;
    c.extra = adaptive ? "DTADAPT: 1\n" : "";
    for (int w = 11; w <= 91; w += 20)
      c.extra += "IXNDG: " + std::to_string(w) + "\nYNDG: 160\nPNDG: 0\n";
    c.extra += "RBCTYPE: 1\nRGROINY: 80\nIXNDG: 101\nYNDG: 180\nPNDG: 0\n";
    return c;
  };
  TempDir d1, d2;
  const Result fixed = run_case(d1, field(3.0f, false));
  const Result adaptive = run_case(d2, field(24.0f, true));
  ASSERT_EQ(fixed.status, 0) << fixed.console;
  ASSERT_EQ(adaptive.status, 0) << adaptive.console;
  EXPECT_LT(adaptive.model->cfg.DT, 24.0f);
  double range = 0.0, worst = 0.0;
  for (std::size_t i = 0; i < fixed.y.size(); ++i) {
    range = std::max(range, std::fabs(fixed.y[i] - 100.0));
    worst = std::max(worst, std::fabs(fixed.y[i] - adaptive.y[i]));
  }
  EXPECT_GT(range, 10.0);
  EXPECT_LT(worst, 0.02 * range);
  // Some groins bypass, none is buried.
  float most = 0.0f;
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(fixed.model->spd.LDG(11 + 20 * (k - 1)), ldg::NON_DIFFRACTING) << k;
    most = std::max(most, fixed.model->spd.PBG(k));
  }
  EXPECT_GT(most, 0.0f);
  for (const Result* r : {&fixed, &adaptive}) {
    const Model& m = *r->model;
    const int nx = m.cfg.NX;
    double change = 0.0;
    for (int i = 1; i <= nx; ++i)
      change += (m.oth.Y(i) - m.oth.YINIT(i)) * m.cfg.DX(i) * (m.cfg.DCLOS(i) + m.cfg.ABH(i));
    const double in = m.oth.VNTOTCUM(1), out = m.oth.VNTOTCUM(nx + 1);
    EXPECT_GT(out, 0.1 * in);       // the boundary groin lets sand pass
    EXPECT_GT(in - out, 0.02 * in);  // the fillets keep some of it
    EXPECT_NEAR(change, in - out, 1e-3 * in);
  }
}

}  // namespace
}  // namespace shoalix
