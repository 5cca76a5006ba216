// Whole runs checked against physics: conservation of sediment volume, a
// straight beach under oblique waves, mirror symmetry, and the analytical
// diffusion of a rectangular beach fill (a bulge at the start, and placed
// over a month by the fill keys) and of bypassed sand placed on one cell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "case_builder.hpp"
#include "driver/run.hpp"
#include "model/model.hpp"
#include "test_support.hpp"
#include "waves/brk.hpp"
#include "waves/disp.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::Result;
using test::run_case;
using test::TempDir;

TEST(Physics, VolumeChangeEqualsNetTransportThroughTheEnds) {
  TempDir d;
  Coast c;
  c.wave_angle = 12.0;
  c.shoreline = [](int i) { return 100.0 + 20.0 * std::exp(-std::pow((i - 40) / 8.0, 2)); };
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;
  double change = 0.0;
  for (int i = 1; i <= c.nx; ++i)
    change += (m.oth.Y(i) - m.oth.YINIT(i)) * m.cfg.DX(i) * (m.cfg.DCLOS(i) + m.cfg.ABH(i));
  // Net volume in through wall 1 minus out through wall NX+1 (cubic metres).
  const double through = m.oth.VNTOTCUM(1) - m.oth.VNTOTCUM(c.nx + 1);
  ASSERT_GT(std::fabs(m.oth.VNTOTCUM(1)), 1000.0);  // the ends do carry sand
  EXPECT_NEAR(change, through, 1e-3 * std::fabs(m.oth.VNTOTCUM(1)));
}

TEST(Physics, StraightBeachUnderObliqueWavesStaysStraight) {
  TempDir d;
  Coast c;
  c.wave_angle = 20.0;
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  for (int i = 1; i <= c.nx; ++i) EXPECT_NEAR(r.y[static_cast<std::size_t>(i - 1)], 100.0, 1e-6);
  EXPECT_GT(r.model->oth.QSUM(50), 0.0f);  // the waves do drive transport to the right
}

TEST(Physics, MirrorImagesGiveMirroredShorelines) {
  const auto shape = [](int i) {
    return 100.0 + 25.0 * std::exp(-std::pow((i - 35) / 6.0, 2)) - 10.0 * std::exp(-std::pow((i - 70) / 10.0, 2));
  };
  TempDir d1, d2;
  Coast a;
  a.wave_angle = 15.0;
  a.shoreline = shape;
  Coast b = a;
  b.wave_angle = -15.0;
  b.shoreline = [&](int i) { return shape(a.nx + 1 - i); };
  const Result ra = run_case(d1, a), rb = run_case(d2, b);
  ASSERT_EQ(ra.status, 0) << ra.console;
  ASSERT_EQ(rb.status, 0) << rb.console;
  EXPECT_GT(test::expect_mirrored(ra, rb, shape, 2e-3), 1.0);
}

// The breaking height and group velocity of the constant 1 m, 8 s wave at
// normal incidence, and the diffusivity of the shoreline it drives,
// eps = 2 KAP1N Hb^2 Cgb / (DCLOS + BERMHT).
double diffusivity() {
  const DispResult ref = DISP(8.0f, 10.0f);
  const BreakResult b = BREAK(ref.K, 1.0f, 8.0f, 0.0f, ref.N, 0.0f, 0.78f);
  const double kap1n = 0.5 / (16 * (1 - 0.4) * 1.65 * 2.3859324);
  return 2 * kap1n * b.HB * b.HB * b.CGB / (8.0 + 2.0);
}

// A rectangular fill of width Y0 and length a on a straight beach under
// normal waves spreads by diffusion with eps = 2 KAP1N Hb^2 Cgb / (DCLOS + BERMHT).
TEST(Physics, BeachFillSpreadsAsTheDiffusionSolution) {
  TempDir d;
  Coast c;
  c.nx = 200;  // 10 km
  const double y0 = 40.0, a = 1000.0, centre = 5000.0;
  const float dx = c.dx;
  auto x_of = [&](int i) { return (i - 0.5) * dx - centre; };  // cell centre from the fill centre
  c.shoreline = [&](int i) { return std::fabs(x_of(i)) < a / 2 ? 100.0 + y0 : 100.0; };
  c.straight_offshore_contour = true;
  c.dt = 3.0f;
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;

  const double eps = diffusivity();
  const double t = 365.0 * 86400.0;
  const double s = 2 * std::sqrt(eps * t);
  double worst = 0.0;
  for (int i = 1; i <= c.nx; ++i) {
    const double x = x_of(i);
    const double exact = y0 / 2 * (std::erf((a / 2 - x) / s) + std::erf((a / 2 + x) / s));
    worst = std::max(worst, std::fabs(r.y[static_cast<std::size_t>(i - 1)] - 100.0 - exact));
  }
  EXPECT_LT(worst, 0.01 * y0) << "eps " << eps;
  // The peak has really come down.
  EXPECT_LT(r.y[100] - 100.0, 0.5 * y0);
}

// The straight beach of the fill and bypass checks: 200 cells of 50 m
// (10 km) under the constant normal wave, a fixed straight offshore
// contour, three-hour steps; x of cell i from the centre of the coast.
Coast straight_ten_km_beach() {
  Coast c;
  c.nx = 200;
  c.straight_offshore_contour = true;
  c.dt = 3.0f;
  return c;
}
double x_from_centre(int i) { return (i - 0.5) * 50.0 - 5000.0; }

// The same fill, now placed by the fill keys over January (the beach is
// straight at the start), spreads as the sum of the erf solutions of the
// slices placed in each instant of the month: after a year
//   y(x, t) = 1/T1 * integral over s from 0 to T1 of yerf(x, t - s) ds,
// with T1 the 31 days of placement. The whole fill is in the beach.
TEST(Physics, BeachFillPlacedOverAMonthSpreadsAsTheDiffusionSolution) {
  TempDir d;
  Coast c = straight_ten_km_beach();
  const double y0 = 40.0, a = 1000.0;
  c.extra = "BFDATS: 20010101\nBFDATE: 20010201\nIBFS: 91\nIBFE: 110\nYADD: 40\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;

  const double eps = diffusivity();
  const double t = 365.0 * 86400.0, t1 = 31.0 * 86400.0;
  auto yerf = [&](double x, double tau) {
    const double s = 2 * std::sqrt(eps * tau);
    return y0 / 2 * (std::erf((a / 2 - x) / s) + std::erf((a / 2 + x) / s));
  };
  double worst = 0.0, volume = 0.0;
  for (int i = 1; i <= c.nx; ++i) {
    double exact = 0.0;
    const int n = 400;
    for (int k = 0; k < n; ++k) exact += yerf(x_from_centre(i), t - (k + 0.5) * t1 / n) / n;
    const double y = r.y[static_cast<std::size_t>(i - 1)] - 100.0;
    worst = std::max(worst, std::fabs(y - exact));
    volume += y * 50.0 * 10.0;
  }
  EXPECT_LT(worst, 0.002 * y0) << "eps " << eps;  // 0.008 m as built
  // The shoreline update in single precision keeps the volume to 1e-5.
  EXPECT_NEAR(volume, y0 * a * 10.0, 1e-4 * y0 * a * 10.0);
  double booked = 0.0;
  for (int i = 1; i <= c.nx; ++i) booked += m.spd.BFVOLPOS(i);
  EXPECT_NEAR(booked, y0 * a * 10.0, 1e-6);
}

// A bypass operation that places q = 50 m3 an hour on one cell of a
// straight beach under normal waves is a point source of the diffusion
// equation (D = DCLOS + BERMHT):
//   y(x, t) = q / (2 eps D) [2 sqrt(eps t / pi) exp(-x^2 / (4 eps t))
//                            - |x| erfc(|x| / (2 sqrt(eps t)))],
// holding q t in all. After 180 days the shoreline agrees with it within
// 0.5 % of its peak (0.04 % as built).
TEST(Physics, BypassOnOneCellSpreadsAsThePointSourceSolution) {
  TempDir d;
  Coast c = straight_ten_km_beach();
  c.simdate = "20010630";  // 180 days
  c.extra = "BPDATS: 20010101\nBPDATE: 20010630\nIBPS: 101\nIBPE: 101\nQBP: 50\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;

  const double eps = diffusivity(), D = 10.0, q = 50.0 / 3600.0, t = 180.0 * 86400.0;
  auto exact = [&](double x) {
    const double ax = std::fabs(x);
    return q / (2 * eps * D) *
           (2 * std::sqrt(eps * t / M_PI) * std::exp(-x * x / (4 * eps * t)) -
            ax * std::erfc(ax / (2 * std::sqrt(eps * t))));
  };
  const double peak = exact(0.0);
  double worst = 0.0, volume = 0.0;
  for (int i = 1; i <= c.nx; ++i) {
    const double y = r.y[static_cast<std::size_t>(i - 1)] - 100.0;
    worst = std::max(worst, std::fabs(y - exact(x_from_centre(i) - 25.0)));  // from cell 101
    volume += y * 50.0 * D;
  }
  EXPECT_GT(peak, 20.0);
  EXPECT_LT(worst, 0.005 * peak) << "peak " << peak << " model " << r.y[100] - 100.0;
  EXPECT_NEAR(volume, q * t, 1e-4 * q * t);
}

// A Gaussian fill of height y0 and width sigma0 spreads as a Gaussian whose
// variance grows by 2 eps t. Every shoreline record of the .slo file, taken
// at the date it carries, matches that solution at that date: a record
// dated a step late would be a day off with these half-day steps.
TEST(Physics, ShorelineRecordsMatchTheDiffusionOfAGaussianFillAtTheirDates) {
  TempDir d;
  Coast c;
  c.nx = 200;  // 10 km
  const double y0 = 40.0, sigma0 = 300.0, centre = 5000.0;
  const float dx = c.dx;
  auto x_of = [&](int i) { return (i - 0.5) * dx - centre; };
  c.shoreline = [&](int i) { return 100.0 + y0 * std::exp(-x_of(i) * x_of(i) / (2 * sigma0 * sigma0)); };
  c.straight_offshore_contour = true;
  c.dt = 12.0f;
  c.dtsave = 240.0f;  // every ten days
  c.simdats = "20010101";
  c.simdate = "20010501";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;

  const double eps = diffusivity();
  const auto slo = test::lines_of(d.read("run.slo"));
  ASSERT_EQ(slo.size(), 1u + 13u);  // the start and every ten days to 120 days
  for (std::size_t k = 1; k < slo.size(); ++k) {
    const std::string& rec = slo[k];
    const int date = std::stoi(rec.substr(0, 8));
    // Days since 1 January 2001 (the run stays in January to April).
    const int month_start[] = {0, 31, 59, 90, 120};
    const int day = month_start[date / 100 % 100 - 1] + date % 100 - 1;
    const double var = sigma0 * sigma0 + 2 * eps * day * 86400.0;
    double worst = 0.0;
    for (int i = 1; i <= c.nx; ++i) {
      const double x = x_of(i);
      const double exact = y0 * sigma0 / std::sqrt(var) * std::exp(-x * x / (2 * var));
      const double y = std::stod(rec.substr(8 + 14 * static_cast<std::size_t>(i - 1), 14));
      worst = std::max(worst, std::fabs(y - 100.0 - exact));
    }
    EXPECT_LT(worst, 0.001 * y0) << "record of " << date;
  }
}

// Two runs in one process at the same time share nothing.
TEST(Physics, TwoModelsRunSideBySide) {
  TempDir d1, d2;
  Coast a;
  a.wave_angle = 10.0;
  a.shoreline = [](int i) { return 100.0 + (i > 40 && i < 60 ? 30.0 : 0.0); };
  Coast b = a;
  b.wave_angle = -25.0;
  const Result alone = run_case(d1, a);
  Result ra, rb;
  std::thread t1([&] { ra = run_case(d1, a); });
  std::thread t2([&] { rb = run_case(d2, b); });
  t1.join();
  t2.join();
  ASSERT_EQ(ra.status, 0);
  ASSERT_EQ(rb.status, 0);
  EXPECT_EQ(ra.y, alone.y);
  EXPECT_NE(ra.y, rb.y);
}

}  // namespace
}  // namespace shoalix
