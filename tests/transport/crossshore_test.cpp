// The equilibrium cross-shore response, the sea-level recession and the
// residual trend: the exact relaxation against its closed form, the
// accretion and erosion rates on their sides of the equilibrium, a step in
// wave energy, the Bruun recession and the trend of a straight beach in
// whole runs with the seawall, breakwater and inlet limits, the shoreline
// change as the sum of its parts in the records, and the input checks of
// their keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "budget_lines.hpp"
#include "case_builder.hpp"
#include "core/sim_time.hpp"
#include "core/text_utils.hpp"
#include "model/record_sink.hpp"
#include "transport/crossshore.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::Result;
using test::TempDir;
using test::three_hourly;

// Coefficients of the cases below: a wider beach is in equilibrium with
// less energy (a < 0), and erosion is ten times faster than accretion.
constexpr double kA = -0.1, kB = 1.0, kCacc = -0.02, kCero = -0.2;

// S(t) = Seq + (S0 - Seq) exp(-C a E^(1/2) t), Seq = (E - b) / a.
double closed_form(double S0, double E, double C, double t) {
  const double Seq = (E - kB) / kA;
  return Seq + (S0 - Seq) * std::exp(-C * kA * std::sqrt(E) * t);
}

// Under a constant wave S approaches (E - b) / a at the rate C a E^(1/2),
// C+ below the equilibrium energy (the beach grows) and C- above it (the
// beach erodes), in one step or in many, and never passes it.
TEST(CrossShore, RelaxesToItsEquilibriumAtTheRateOfItsSide) {
  struct Case {
    const char* name;
    double S0, E, C;  // C: the rate the side must use
  };
  const Case cases[] = {
      // E_eq(0) = 1: a 0.5 m wave (E 0.25) builds the beach towards 7.5 m.
      {"accretion", 0.0, 0.25, kCacc},
      // A 2 m wave (E 4) cuts it back towards -30 m.
      {"erosion", 0.0, 4.0, kCero},
      // A wide beach (E_eq(20) = -1) erodes even under 0.5 m waves.
      {"erosion of a wide beach", 20.0, 0.25, kCero},
      // A cut beach (E_eq(-40) = 5) grows under 2 m waves.
      {"accretion of a cut beach", -40.0, 4.0, kCacc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (double hours : {1.0, 24.0, 500.0}) {
      const double exact = closed_form(c.S0, c.E, c.C, hours);
      const double one = cross_shore_position(c.S0, c.E, kA, kB, kCacc, kCero, hours);
      EXPECT_NEAR(one, exact, 1e-12 * (1.0 + std::fabs(exact))) << hours << " h";
      // The same time in 64 steps gives the same position.
      double S = c.S0;
      for (int k = 0; k < 64; ++k) S = cross_shore_position(S, c.E, kA, kB, kCacc, kCero, hours / 64);
      EXPECT_NEAR(S, exact, 1e-10 * (1.0 + std::fabs(exact))) << hours << " h in 64 steps";
    }
    // A step far longer than the response time ends on the equilibrium,
    // not past it.
    const double Seq = (c.E - kB) / kA;
    EXPECT_NEAR(cross_shore_position(c.S0, c.E, kA, kB, kCacc, kCero, 1e7), Seq, 1e-9);
  }
  // Without waves nothing moves; at equilibrium nothing moves.
  EXPECT_EQ(cross_shore_position(3.0, 0.0, kA, kB, kCacc, kCero, 100.0), 3.0);
  EXPECT_NEAR(cross_shore_position(-30.0, 4.0, kA, kB, kCacc, kCero, 100.0), -30.0, 1e-12);
}

// The cell's energy is the mean of its two walls' Hs^2; a wall without a
// period has none.
TEST(CrossShore, CellEnergyIsTheMeanOfItsWalls) {
  EXPECT_DOUBLE_EQ(cell_wave_energy(1.0f, 8.0f, 2.0f, 8.0f), 2.5);
  EXPECT_DOUBLE_EQ(cell_wave_energy(1.0f, 8.0f, 2.0f, 0.0f), 0.5);
}

// Sea level with a rate and an acceleration, and the Bruun recession.
TEST(CrossShore, SeaLevelAndBruunRecession) {
  EXPECT_DOUBLE_EQ(sea_level_rise(10.0, 0.003, 0.0001), 0.003 * 10 + 0.5 * 0.0001 * 100);
  EXPECT_DOUBLE_EQ(bruun_recession(0.5, 400.0, 10.0), 20.0);
}

// A straight beach under normally incident waves: no longshore transport,
// so the shoreline moves only across the shore.
Coast straight_beach(const std::string& keys) {
  Coast c;
  c.nx = 10;
  c.dt = 3.0f;
  c.extra = keys;
  return c;
}

const std::string kCrossShoreKeys = "CSA: -0.1\nCSB: 1.0\nCSCACC: -0.02\nCSCERO: -0.2\n";

// Five days of 0.5 m waves and five of 2 m waves: the beach grows at the
// accretion rate and is then cut back at the erosion rate; the shoreline
// and its cross-shore part follow the closed form of each side, and the
// print file shows the exchange as its own volume.
TEST(CrossShoreRun, AStepInWaveEnergyUsesEachSidesRate) {
  TempDir d;
  Coast c = straight_beach(kCrossShoreKeys);
  c.simdate = "20010111";
  c.dated_waves = three_hourly(80, [](int k) { return k < 40 ? 0.5 : 2.0; });  // 3-hourly
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const double calm = closed_form(0.0, 0.25, kCacc, 120.0);
  const double expected = closed_form(calm, 4.0, kCero, 120.0);
  // The sides swapped would give another shoreline altogether.
  const double swapped = closed_form(closed_form(0.0, 0.25, kCero, 120.0), 4.0, kCacc, 120.0);
  ASSERT_GT(std::fabs(expected - swapped), 5.0);
  // The coefficients and heights are read in single precision.
  const double tol = 1e-6 * std::fabs(expected);
  const A2Hyb& h = r.model->hyb;
  for (int i = 1; i <= c.nx; ++i) {
    EXPECT_NEAR(h.YCS(i), expected, tol) << "cell " << i;
    EXPECT_NEAR(r.model->oth.Y(i) - r.model->oth.YINIT(i), h.YCS(i), 1e-9) << "cell " << i;
  }
  // The exchange as a volume of the 10 m active profile over 10 cells of
  // 50 m, beneath the total volume change.
  EXPECT_NEAR(h.VCSTOT, expected * 10.0 * 50.0 * 10.0, tol * 10.0 * 50.0 * 10.0);
  const std::string print = d.read("run.prt");
  EXPECT_NE(print.find(" OF WHICH CROSS-SHORE EXCHANGE      = "), std::string::npos);
  EXPECT_EQ(print.find("SEA-LEVEL RECESSION"), std::string::npos);
}

// Two years of sea-level rise with an acceleration: every cell of a
// straight beach retreats by the rise times W / (DCLOS + BERMHT), W given or
// the depth of closure over SLRSLOPE, and the beach stays straight; a
// seawall holds the cells it fronts (there without longshore transport,
// which would smooth the step the wall leaves).
TEST(CrossShoreRun, BruunRecessionOfAStraightBeach) {
  struct Case {
    const char* keys;
    double width;
    bool seawall;
  };
  const Case cases[] = {
      {"SLRRATE: 0.01\nSLRACCEL: 0.002\nSLRSLOPE: 0.02\n", 8.0 / 0.02, false},
      {"SLRRATE: 0.01\nSLRACCEL: 0.002\nSLRWIDTH: 300\nK1: 0\n"
       "ISWBEG: 1\nISWEND: 3\nSWY1: 99.5\nSWY2: 99.5\n",
       300.0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    TempDir d;
    Coast c = straight_beach(k.keys);
    c.dt = 24.0f;
    c.simdate = "20030101";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const double years = 730.0 / 365.25;
    const double rise = 0.01 * years + 0.5 * 0.002 * years * years;
    const double retreat = rise * k.width / 10.0;
    ASSERT_GT(retreat, 0.5);
    // The rates are read in single precision.
    const double tol = 1e-6 * retreat;
    double volume = 0.0;
    for (int i = 1; i <= c.nx; ++i) {
      const double expected = k.seawall && i <= 3 ? -0.5 : -retreat;
      EXPECT_NEAR(r.y[static_cast<std::size_t>(i - 1)] - 100.0, expected, tol) << "cell " << i;
      volume += expected * 10.0 * 50.0;
    }
    EXPECT_NEAR(r.model->hyb.VSLTOT, volume, tol * c.nx * 10.0 * 50.0);
    EXPECT_NEAR(r.model->hyb.SLNOW, rise, 1e-6 * rise);
    EXPECT_NE(d.read("run.prt").find(" OF WHICH SEA-LEVEL RECESSION       = "), std::string::npos);
  }
}

// A year of the residual trend on a straight beach without longshore
// transport (K1 and K2 0): every cell moves by its segment's rate times
// 365/365.25 years, except where a breakwater line (2 m out, cells 3..4)
// or a seawall (0.5 m in, cells 13..15) stops it and at the inlet (cells
// 7..8), which does not move. The print file's total and the budget of the
// whole grid show the trend as their own term, the volume by hand.
TEST(CrossShoreRun, ResidualTrendMovesEachCellByItsRateWithinItsLimits) {
  TempDir d;
  Coast c = straight_beach(
      "K1: 0\nTRENDRATE: 3 -1\nITRENDRATEEND: 9\n"
      "DBI1: 3\nDBY1: 102\nDBDEP1: 3\nDBI2: 5\nDBY2: 102\nDBDEP2: 3\nTRANDB: 0.3\n"
      "ISWBEG: 13\nISWEND: 15\nSWY1: 99.5\nSWY2: 99.5\n"
      "IINLS: 7\nIINLE: 8\nIBYPL1: 5\nIBYPL2: 6\nIBYPR1: 9\nIBYPR2: 10\n"
      "VVSEQ: 1000\nVVSFQ: 1000\nVVSBQL: 1000\nVVSBQR: 1000\nVVSAQL: 1000\nVVSAQR: 1000\n"
      "ITORVV1: 1\nITORVV2: 15\n");
  c.nx = 15;
  c.dt = 6.0f;
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const double year = 365.0 / 365.25;
  const double expected[] = {3 * year, 3 * year, 2.0,   2.0,   3 * year, 3 * year, 0.0, 0.0,
                             3 * year, -year,    -year, -year, -0.5,     -0.5,     -0.5};
  double volume = 0.0;
  const A2Hyb& h = r.model->hyb;
  for (int i = 1; i <= c.nx; ++i) {
    const double e = expected[i - 1];
    EXPECT_NEAR(r.y[static_cast<std::size_t>(i - 1)] - 100.0, e, 1e-9) << "cell " << i;
    EXPECT_NEAR(h.YTR(i), e, 1e-9) << "cell " << i;
    EXPECT_NEAR(h.VTRCELL(i), e * 50.0 * 10.0, 1e-6) << "cell " << i;
    volume += e * 50.0 * 10.0;
  }
  EXPECT_NEAR(h.VTRTOT, volume, 1e-6);
  const std::string print = d.read("run.prt");
  EXPECT_NE(print.find(" OF WHICH RESIDUAL TREND            = "), std::string::npos);
  EXPECT_EQ(print.find("CROSS-SHORE EXCHANGE"), std::string::npos);
  const auto block = test::budget_block(print);
  // The budget of the grid: its change is the trend alone (single
  // precision in the report).
  const double trend = test::value_after(block, "TORV CELL  1", "RESIDUAL TREND VOLUME (M3):");
  EXPECT_NEAR(trend, volume, 1e-5 * std::fabs(volume));
  EXPECT_NEAR(test::value_after(block, "TORV CELL  1", "AVG. RESIDUAL TREND RATE (M3/YR):"),
              volume / (365.0 / 365.0), 1e-5 * std::fabs(volume));
  EXPECT_NEAR(test::value_after(block, "TORV CELL  1", "VOLUME CHANGE (M3):"), volume,
              1e-5 * std::fabs(volume));
}

// Three-hourly wave records from 1 January 2001 over `days` days, period
// 8 s, normal to the coast, the height of day d (from 0) height(d).
template <class F>
std::string three_hourly_days(int days, F height) {
  std::string out;
  for (int d = 0; d < days; ++d) {
    const int date = date_of_day(day_number(20010101) + d);
    for (int h = 0; h < 24; h += 3) {
      char line[64];
      std::snprintf(line, sizeof line, "%d %02d00 %.2f 8 0\n", date, h, height(d));
      out += line;
    }
  }
  return out;
}

// The records of a run in memory, by kind, in the order received.
class RecordsByKind : public RecordSink {
 public:
  void record(const RecordView& r) override {
    kinds[r.kind].emplace_back(r.values, r.values + r.n);
  }
  std::map<RecordKind, std::vector<std::vector<double>>> kinds;
};

// The change of the shoreline of every record since the first is the sum
// of its longshore part and the parts the records give in metres: the
// cross-shore position, the sea-level recession and the trend; each part
// in metres is its volume over the cell's active profile. Where the waves
// move no sand along the coast (a straight beach under normal waves) the
// longshore part is 0 at every cell, also with the sea level alone (whose
// recession the cross-shore position does not hold); where they do (a
// bulge spreading, a seawall and trend segments making steps, with the
// adaptive step) the longshore parts add up to the sand that crossed the
// ends of the grid.
TEST(CrossShoreRun, TheShorelineChangeIsTheSumOfItsParts) {
  const std::string all_three =
      "CSA: -0.1\nCSB: 1.0\nCSCACC: -0.02\nCSCERO: -0.2\n"
      "SLRRATE: 0.02\nSLRACCEL: 0.001\nSLRSLOPE: 0.02\n";
  struct Case {
    const char* name;
    std::string keys;
    bool bulge;  // a bulge on the beach
  };
  const Case cases[] = {
      {"sea level alone", "SLRRATE: 0.02\nSLRACCEL: 0.001\nSLRSLOPE: 0.02\n", false},
      {"all three", all_three + "TRENDRATE: 1.5\n", false},
      {"all three on a moving coast", all_three +
           "TRENDRATE: 2 -1\nITRENDRATEEND: 20\nISWBEG: 30\nISWEND: 33\nSWY1: 99\nSWY2: 99\n"
           "DTADAPT: 1\n", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir d;
    Coast c = straight_beach(k.keys);
    c.nx = 40;
    c.dt = 3.0f;
    c.dtsave = 24.0f * 15;
    // A day of 1.5 m waves and one of 0.6 m, in turn.
    c.dated_waves = three_hourly_days(366, [](int day) { return day % 2 == 0 ? 1.5 : 0.6; });
    if (k.bulge) {
      c.shoreline = [](int i) { return 100.0 + 25.0 * std::exp(-std::pow((i - 12) / 3.0, 2)); };
    }
    RecordsByKind sink;
    RunRequest r;
    r.config_path = test::write_case(d, c);
    r.write_files = false;
    r.sink = &sink;
    std::ostringstream console;
    auto m = std::make_unique<Model>(console);
    std::string error;
    ASSERT_EQ(run(*m, r, error), 0) << console.str();
    const auto& slo = sink.kinds[RecordKind::Shoreline];
    const auto& cs = sink.kinds[RecordKind::CrossShorePosition];
    const auto& sl = sink.kinds[RecordKind::SeaLevelPosition];
    const auto& tr = sink.kinds[RecordKind::TrendPosition];
    const auto& csv = sink.kinds[RecordKind::CrossShoreVolume];
    const auto& slv = sink.kinds[RecordKind::SeaLevelVolume];
    const auto& trv = sink.kinds[RecordKind::TrendVolume];
    const auto& level = sink.kinds[RecordKind::SeaLevel];
    ASSERT_GT(slo.size(), 20u);
    for (const auto* kind : {&cs, &sl, &tr, &csv, &slv, &trv, &level})
      ASSERT_EQ(kind->size(), slo.size());
    const double per_metre = 50.0 * 10.0;
    double moved = 0.0;  // the volume the three processes moved, in size
    for (std::size_t t = 0; t < slo.size(); ++t) {
      double longshore_volume = 0.0;
      for (std::size_t i = 0; i < 40; ++i) {
        const double longshore = (slo[t][i] - slo[0][i]) - cs[t][i] - sl[t][i] - tr[t][i];
        // Rounding in the wave angles moves micrometres of sand along a
        // straight beach; the recession alone is some 0.8 m.
        if (!k.bulge) {
          EXPECT_NEAR(longshore, 0.0, 1e-5) << "record " << t << " cell " << i + 1;
        }
        longshore_volume += longshore * per_metre;
        EXPECT_NEAR(cs[t][i] * per_metre, csv[t][i], 1e-9 * (1 + std::fabs(csv[t][i])));
        EXPECT_NEAR(sl[t][i] * per_metre, slv[t][i], 1e-9 * (1 + std::fabs(slv[t][i])));
        EXPECT_NEAR(tr[t][i] * per_metre, trv[t][i], 1e-9 * (1 + std::fabs(trv[t][i])));
        if (t + 1 == slo.size()) moved += std::fabs(csv[t][i]) + std::fabs(slv[t][i]) + std::fabs(trv[t][i]);
      }
      if (t + 1 == slo.size()) {
        // The sand that crossed walls 1 and 41 since the start.
        const double in = m->oth.VNTOTCUM(1) - m->oth.VNTOTCUM(41);
        std::printf("%s: longshore %.4g m3 against %.4g m3 through the ends; %.4g m3 moved "
                    "across the shore\n", k.name, longshore_volume, in, moved);
        EXPECT_NEAR(longshore_volume, in, 1e-5 * moved);
      }
    }
    EXPECT_GT(moved, 1000.0);
    // The sea level of the keys, and the recession over a profile of
    // W = 8 / 0.02 and a height of 10 m: 40 times the rise.
    const double years = 365.0 / 365.25;
    const double rise = 0.02 * years + 0.5 * 0.001 * years * years;
    EXPECT_NEAR(level.back()[0], rise, 1e-6 * rise);
    if (!k.bulge) {
      EXPECT_NEAR(sl.back()[5], -40.0 * rise, 1e-5 * rise);
    }
  }
}

// The coefficients keep the signs of an equilibrium, and the recession
// needs a profile width.
TEST(CrossShoreInput, StopsOnCoefficientsWithoutAnEquilibrium) {
  struct Case {
    const char* keys;
    const char* error;
  };
  const Case cases[] = {
      {"CSA: 0.1\nCSCACC: -0.1\nCSCERO: -0.1\n",
       "ERROR:  ERROR. CSA MUST BE LESS THAN ZERO (CROSS-SHORE RESPONSE); CELL 1"},
      {"CSA: -0.1 0\nICSAEND: 5 10\n",
       "ERROR:  ERROR. CSA MUST BE LESS THAN ZERO (CROSS-SHORE RESPONSE); CELL 6"},
      {"CSA: -0.1\nCSCERO: 0.5\n",
       "ERROR:  ERROR. CSCACC AND CSCERO MUST NOT BE GREATER THAN ZERO; CELL 1"},
      {"SLRRATE: 0.01\n", "ERROR:  ERROR. SLRWIDTH OR SLRSLOPE MUST BE > 0 FOR SEA-LEVEL RISE; CELL 1"},
      {"SLRACCEL: 0.001\nSLRWIDTH: 100 -5\nISLRWIDTHEND: 4 10\n",
       "ERROR:  ERROR. SLRWIDTH OR SLRSLOPE MUST BE > 0 FOR SEA-LEVEL RISE; CELL 5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    test::SetUpModel s(straight_beach(k.keys), test::Through::Input);
    ASSERT_TRUE(s.outcome.stopped);
    EXPECT_EQ(s.outcome.error, k.error);
  }
  // Given right, both processes are on and in metres.
  test::SetUpModel s(straight_beach(kCrossShoreKeys + "SLRRATE: 0.01\nSLRSLOPE: 0.04\n"),
                     test::Through::Input);
  ASSERT_FALSE(s.outcome.stopped) << s.outcome.error;
  EXPECT_EQ(s.m.hyb.ICROSS, 1);
  EXPECT_EQ(s.m.hyb.ISLR, 1);
  EXPECT_FLOAT_EQ(s.m.hyb.SLRW(10), 200.0f);
  EXPECT_FLOAT_EQ(s.m.hyb.CSCERO(10), -0.2f);
}

}  // namespace
}  // namespace shoalix
