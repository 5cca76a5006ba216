// Whole runs with diffracting groins and detached breakwaters: the
// transmission schedule and its statistics, the stop of method 1, and the
// mirror symmetry and the sand volume of a coast with structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/time_loop.hpp"

namespace shoalix {
namespace {

using test::Coast;

// Three-hourly wave records of changing height, shore-normal.
std::string three_hourly_waves(int n) {
  std::ostringstream out;
  for (int k = 0; k < n; ++k) {
    const int hour = 3 * k;
    out << "200101" << (hour / 24 + 1 < 10 ? "0" : "") << hour / 24 + 1 << " "
        << (hour % 24 < 10 ? "0" : "") << hour % 24 << "00 " << 1.0 + 0.1 * (k % 5) << " 8 "
        << 5.0 * (k % 3) << "\n";
  }
  return out.str();
}

const char* const kComputedBreakwater =
    "DBI1: 40\nDBY1: 250\nDBDEP1: 4\nDBI2: 60\nDBY2: 250\nDBDEP2: 4\n"
    "KTMETDB: 2\nHDB: 4.2\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\n";

// Computed transmission reads a water-level series: still water, records
// two hours apart, written into `d`.
std::string still_water(const test::TempDir& d) {
  return "WLFILE: 2 " + d.write("wl.dat", "20010101 0000 0.0\n20010101 0200 0.0\n") + "\n";
}

Coast breakwater_coast(const std::string& extra) {
  Coast c;
  c.nx = 100;
  c.dx = 20.0f;
  c.dt = 1.0f;
  c.simdate = "20010103";
  c.dated_waves = three_hourly_waves(24);
  c.straight_offshore_contour = true;
  c.extra = extra;
  return c;
}

// With a wave record every third step and a water-level record every
// second, the coefficients are recomputed on the steps that start a record
// of either (1, 3, 4, 5, 7, 9, 10, ...) and held in between; every step
// with waves counts.
TEST(BreakwaterTransmission, RecomputedOnWaveAndWaterLevelRecordSteps) {
  test::TempDir series;
  test::SetUpModel t(breakwater_coast(std::string(kComputedBreakwater) + still_water(series)));
  ASSERT_FALSE(t.outcome.stopped) << t.outcome.error;
  ASSERT_EQ(t.m.cfg.NWSTEP, 3);
  ASSERT_EQ(t.m.dwl.NWLSTEP, 2);
  std::vector<int> updated;
  float held = 0.0f;
  for (int step = 1; step <= 13; ++step) {
    time_step(t.m);
    const float kt = t.m.spd.TRANDB(2);  // the breakwater's window
    if (t.m.dif.KTUPDATE == 1) updated.push_back(step);
    else EXPECT_EQ(kt, held) << "step " << step;
    held = kt;
    EXPECT_GE(kt, 0.075f);
    EXPECT_LE(kt, 0.8f);
  }
  EXPECT_EQ(updated, (std::vector<int>{1, 3, 4, 5, 7, 9, 10, 11, 13}));
  EXPECT_EQ(t.m.dif.NKTSTEP, 13);
  EXPECT_LT(t.m.dif.DBKTMIN(1), t.m.dif.DBKTMAX(1));  // the changing waves change KT
}

// The print file ends with the statistics of the coefficients; fixed
// coefficients have none.
TEST(BreakwaterTransmission, StatisticsAtTheEndOfTheRun) {
  test::TempDir d;
  const test::Result r =
      test::run_case(d, breakwater_coast(std::string(kComputedBreakwater) + still_water(d)));
  ASSERT_EQ(r.status, 0) << r.console;
  const auto print = test::lines_of(d.read("run.prt"));
  std::size_t at = 0;
  while (at < print.size() && print[at] != "  DETACHED BREAKWATER KT STATISTICS: ") ++at;
  ASSERT_LT(at + 3, print.size());
  EXPECT_EQ(print[at - 1], "");
  auto value = [&](std::size_t line, const std::string& label) {
    EXPECT_EQ(print[line].rfind(label, 0), 0u) << print[line];
    return std::stof(print[line].substr(label.size()));
  };
  const float avg = value(at + 1, "  AVG KT VALUE(S)  = ");
  const float max = value(at + 2, "  MAX KT VALUE(S)  = ");
  const float min = value(at + 3, "  MIN KT VALUE(S)  = ");
  EXPECT_EQ(print[at + 4], "");
  EXPECT_LE(min, avg);
  EXPECT_LE(avg, max);
  EXPECT_GE(min, 0.075f);
  EXPECT_LE(max, 0.8f);

  test::TempDir f;
  const test::Result fixed = test::run_case(
      f, breakwater_coast("DBI1: 40\nDBY1: 250\nDBDEP1: 4\nDBI2: 60\nDBY2: 250\nDBDEP2: 4\n"
                          "TRANDB: 0.4\n"));
  ASSERT_EQ(fixed.status, 0) << fixed.console;
  EXPECT_EQ(f.read("run.prt").find("KT STATISTICS"), std::string::npos);
}

// Method 1 holds for submerged crests only: a crest at or above the water
// stops the run at the first step with its message.
TEST(BreakwaterTransmission, SubmergedFormulaStopsForAnEmergedCrest) {
  test::TempDir d;
  const test::Result r = test::run_case(
      d, breakwater_coast("DBI1: 40\nDBY1: 250\nDBDEP1: 4\nDBI2: 60\nDBY2: 250\nDBDEP2: 4\n"
                          "KTMETDB: 1\nHDB: 4.5\nBDB: 6\nSSDB: 0.5\nSHSDB: 0.5\nD50DB: 1\n" +
                          still_water(d)));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("ERROR: ERROR! Transmission method 1 needs a submerged breakwater"),
            std::string::npos)
      << r.console;
  EXPECT_NE(d.read("run.prt").find("  ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER"),
            std::string::npos);
}

// A coast with a diffracting groin and a detached breakwater, and its
// mirror image under mirrored waves, give mirrored shorelines: the groin
// on wall 30 and the breakwater over walls 60..75 against the groin on
// wall 72 and the breakwater over walls 27..42, with and without the
// adaptive time step.
TEST(StructuresRun, MirroredCoastGivesMirroredShoreline) {
  auto coast = [](bool mirrored, bool adaptive) {
    Coast c;
    c.nx = 100;
    c.dx = 20.0f;
    c.dt = 2.0f;
    c.simdate = "20010301";
    c.wave_height = 1.2;
    c.wave_period = 7.0;
    c.wave_angle = mirrored ? -12.0 : 12.0;
    c.shoreline = [mirrored](int i) {
      const int j = mirrored ? 101 - i : i;
      return 100.0 + 10.0 * std::sin(0.05 * j);
    };
    c.extra = mirrored ? "IXDG: 72\nYDG: 220\nDDG: 3\nPDG: 0.2\n"
                         "DBI1: 27\nDBY1: 260\nDBDEP1: 4\nDBI2: 42\nDBY2: 240\nDBDEP2: 3.5\n"
                         "TRANDB: 0.3\n"
                       : "IXDG: 30\nYDG: 220\nDDG: 3\nPDG: 0.2\n"
                         "DBI1: 60\nDBY1: 240\nDBDEP1: 3.5\nDBI2: 75\nDBY2: 260\nDBDEP2: 4\n"
                         "TRANDB: 0.3\n";
    if (adaptive) c.extra += "DTADAPT: 1\nDTMIN: 0.25\nDTMAX: 2\n";
    c.straight_offshore_contour = true;
    return c;
  };
  for (bool adaptive : {false, true}) {
    SCOPED_TRACE(adaptive ? "adaptive" : "fixed");
    test::TempDir da, db;
    const test::Result a = test::run_case(da, coast(false, adaptive));
    const test::Result b = test::run_case(db, coast(true, adaptive));
    ASSERT_EQ(a.status, 0) << a.console;
    ASSERT_EQ(b.status, 0) << b.console;
    double diff = 0.0, moved = 0.0;
    for (int i = 1; i <= 100; ++i) {
      diff = std::max(diff, std::fabs(a.y[i - 1] - b.y[100 - i]));
      moved = std::max(moved, std::fabs(a.y[i - 1] - (100.0 + 10.0 * std::sin(0.05 * i))));
    }
    // The structures move the shoreline by metres; the mirror image agrees
    // to rounding.
    EXPECT_GT(moved, 1.0);
    EXPECT_LT(diff, 1e-3) << "largest difference " << diff << " m of " << moved << " m moved";
    RecordProperty(adaptive ? "adaptive_difference" : "fixed_difference", std::to_string(diff));
    // Sand is conserved with the breakwater (the transport diverted at its
    // ends passes into its lee): the volume change is what crossed the two
    // end walls.
    const A2Other& o = a.model->oth;
    const double crossed = o.VNTOTCUM(1) - o.VNTOTCUM(101);
    EXPECT_NEAR(o.VOLTOT, crossed, 1.0 + 1e-4 * std::fabs(crossed));
    RecordProperty(adaptive ? "adaptive_volume" : "fixed_volume",
                   std::to_string(o.VOLTOT) + " " + std::to_string(crossed));
  }
}


// The shape of the lee under shore-normal waves against the engineers' rule
// of breakwater length Ls over distance X from the original shoreline: a
// tombolo for Ls/X above about 1.5-2, a salient that stays clear of the line
// for Ls/X below about 0.5-0.7. A straight beach 100 m out, waves of 1 m and
// 8 s, K2 = K1 (the height gradient drives the sand into the lee), four
// years of 3-hour steps, transmission 0.1. The breakwaters are centred on
// wall 51, so the coast is its own mirror image.
TEST(StructuresRun, BreakwaterLengthOverDistanceDecidesTomboloOrSalient) {
  struct Row {
    const char* name;
    int dbi1, dbi2;  // tip walls
    double dby;      // line, m from the x axis (the beach is at 100 m)
    double dep;      // depth at the tips, m
    bool tombolo;
    double asymmetry;  // bound on |y(i) - y(101 - i)|, m
  };
  // Ls = 160 m at X = 64 m; Ls = 120 m at X = 240 m. The two halves agree
  // to rounding, also once the tombolo is held at the line (the gradient
  // term beside the held cells reads both sides of each wall alike; 4e-6 m
  // measured, where 2.2 m was measured when it read the cells right of the
  // walls).
  const Row rows[] = {{"Ls/X 2.5", 47, 55, 164.0, 2.0, true, 1e-3},
                      {"Ls/X 0.5", 48, 54, 340.0, 4.5, false, 1e-3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::TempDir d;
    const std::string flat = d.write("shore.dat", test::values_file(100, [](int) { return 100.0; }));
    const std::string off = d.write("off.dat", test::values_file(100, [](int) { return 400.0; }));
    std::ostringstream cfg;
    cfg << "SHOALIX:\nGENUNITS: (m)\nWAVUNITS: (m)\nINIFILE: " << flat << "\nPRFILE: "
        << d.file("run.prt") << "\nNX: 100\nDX: 20\nSIMDATS: 20010101\nSIMDATE: 20050101\n"
        << "DT: 3\nDTSAVE: 720\nNUMWAVES: 1\nWAVEID: 1 10.0 0 " << d.write("waves.dat", "1.0 8.0 0.0\n")
        << "\nHAMP: 1\nTHETAAMP: 1\nD50: 0.25\nDCLOS: 8\nBERMHT: 2\nK1: 0.5\nK2: 0.5\nPRWARN: F\n"
        << "IREG: 3\nREGFILE: " << off << "\n"
        << "DBI1: " << row.dbi1 << "\nDBY1: " << row.dby << "\nDBDEP1: " << row.dep
        << "\nDBI2: " << row.dbi2 << "\nDBY2: " << row.dby << "\nDBDEP2: " << row.dep
        << "\nTRANDB: 0.1\n";
    const test::Result r = test::run_config(d.write("run.cfg", cfg.str()), 100);
    ASSERT_EQ(r.status, 0) << r.console;
    const Model& m = *r.model;
    double top = 0.0, asym = 0.0;
    for (int i = row.dbi1; i < row.dbi2; ++i) top = std::max(top, r.y[i - 1]);
    for (int i = 1; i <= 100; ++i) asym = std::max(asym, std::fabs(r.y[i - 1] - r.y[100 - i]));
    // The fixed offshore contour leaves the regional contour at 0: Y is
    // measured from the x axis.
    for (int i = 1; i <= 100; ++i) EXPECT_LE(r.y[i - 1], row.dby + 1e-3) << "cell " << i;
    const double x = row.dby - 100.0;
    if (row.tombolo) {
      EXPECT_NEAR(top, row.dby, 1e-3);  // the beach is held at the line
    } else {
      EXPECT_GT(top, 110.0);               // a salient grows
      EXPECT_GT(row.dby - top, 0.5 * x);   // and stays well clear of the line
    }
    EXPECT_LT(asym, row.asymmetry);
    // Sand is conserved with the line holding the beach.
    const double crossed = m.oth.VNTOTCUM(1) - m.oth.VNTOTCUM(101);
    EXPECT_NEAR(m.oth.VOLTOT, crossed, 1.0 + 1e-4 * std::fabs(crossed));
    RecordProperty(std::string(row.name) + " top gap asym volume crossed",
                   std::to_string(top) + " " + std::to_string(row.dby - top) + " " +
                       std::to_string(asym) + " " + std::to_string(m.oth.VOLTOT) + " " +
                       std::to_string(crossed));
  }
}

// Combined structures on the straight coast of 100 cells of 50 m, 100 m
// out, under a constant wave of 1 m and 8 s at an angle A (K1 0.5, K2
// 0.25): a diffracting groin on a breakwater tip, groins on both tips,
// breakwaters cut into segments on a shared wall. Every layout is run with
// its mirror image (cell j <-> 101 - j, wall w <-> 102 - w, A <-> -A).
struct DiffractingGroin {
  int wall;
  double y, depth;
};
struct Breakwater {
  int wall1, wall2;
  double y1, y2, depth1, depth2, kt;
};
struct Layout {
  std::vector<DiffractingGroin> groins;
  std::vector<Breakwater> breakwaters;
};

constexpr int kCells = 100;

Layout mirror_of(const Layout& l) {
  Layout m;
  for (const DiffractingGroin& g : l.groins) m.groins.push_back({kCells + 2 - g.wall, g.y, g.depth});
  for (const Breakwater& b : l.breakwaters)
    m.breakwaters.push_back(
        {kCells + 2 - b.wall2, kCells + 2 - b.wall1, b.y2, b.y1, b.depth2, b.depth1, b.kt});
  auto by_wall = [](const auto& a, const auto& b) { return a.wall < b.wall; };
  std::sort(m.groins.begin(), m.groins.end(), by_wall);
  std::sort(m.breakwaters.begin(), m.breakwaters.end(),
            [](const Breakwater& a, const Breakwater& b) { return a.wall1 < b.wall1; });
  return m;
}

// One step of a day, or `days` days of 3-hour steps.
test::Result run_layout(const test::TempDir& d, const Layout& l, double angle, int days) {
  std::ostringstream cfg;
  cfg.precision(10);
  cfg << "SHOALIX:\nGENUNITS: (m)\nWAVUNITS: (m)\nINIFILE: "
      << d.write("shore.dat", test::values_file(kCells, [](int) { return 100.0; }))
      << "\nPRFILE: " << d.file("run.prt") << "\nNX: " << kCells
      << "\nDX: 50\nSIMDATS: 20010101\nSIMDATE: " << 20010101 + days << "\nDT: "
      << (days == 1 ? 24 : 3) << "\nDTSAVE: 24\nNUMWAVES: 1\nWAVEID: 1 10.0 0 "
      << d.write("waves.dat", "1.0 8.0 " + std::to_string(angle) + "\n")
      << "\nHAMP: 1\nTHETAAMP: 1\nD50: 0.25\nDCLOS: 8\nBERMHT: 2\nK1: 0.5\nK2: 0.25\nPRWARN: F\n";
  for (const DiffractingGroin& g : l.groins)
    cfg << "IXDG: " << g.wall << "\nYDG: " << g.y << "\nDDG: " << g.depth << "\nPDG: 0\n";
  for (const Breakwater& b : l.breakwaters)
    cfg << "DBI1: " << b.wall1 << "\nDBY1: " << b.y1 << "\nDBDEP1: " << b.depth1
        << "\nDBI2: " << b.wall2 << "\nDBY2: " << b.y2 << "\nDBDEP2: " << b.depth2
        << "\nTRANDB: " << b.kt << "\n";
  return test::run_config(d.write("run.cfg", cfg.str()), kCells);
}

// The largest differences of breaking height and angle between the walls of
// run a and the mirrored walls of run b.
struct WaveDifference {
  double height = 0.0, angle = 0.0;
};
WaveDifference mirror_difference(const test::Result& a, const test::Result& b) {
  WaveDifference diff;
  const A2Other& oa = a.model->oth;
  const A2Other& ob = b.model->oth;
  for (int i = 1; i <= kCells + 1; ++i) {
    diff.height = std::max(diff.height, std::fabs(double(oa.HBTOT(i)) - ob.HBTOT(kCells + 2 - i)));
    diff.angle = std::max(diff.angle, std::fabs(double(oa.ZBTOT(i)) + ob.ZBTOT(kCells + 2 - i)));
  }
  return diff;
}

// Breaking heights in a breakwater's lee: the walls first..last, away from
// the tips, carry the transmitted share KT of the undiffracted wave.
struct Lee {
  int first, last;
  double kt;
};

struct CombinedCase {
  const char* name;
  Layout layout;
  double angle;
  std::vector<Lee> lees;
};

class CombinedStructures : public ::testing::TestWithParam<CombinedCase> {};

// One day: the breaking waves of the layout and its mirror image agree to
// rounding, and each lee gets KT times the undiffracted height.
TEST_P(CombinedStructures, MirrorImageAndTransmittedLee) {
  const CombinedCase& k = GetParam();
  test::TempDir da, db;
  const test::Result a = run_layout(da, k.layout, k.angle, 1);
  const test::Result b = run_layout(db, mirror_of(k.layout), -k.angle, 1);
  ASSERT_EQ(a.status, 0) << a.console;
  ASSERT_EQ(b.status, 0) << b.console;
  const WaveDifference diff = mirror_difference(a, b);
  EXPECT_LT(diff.height, 1e-4);
  EXPECT_LT(diff.angle, 1e-4);
  for (const Lee& lee : k.lees) {
    for (int i = lee.first; i <= lee.last; ++i) {
      const A2Other& o = a.model->oth;
      EXPECT_NEAR(o.HBTOT(i), lee.kt * o.HBR(i), 0.07 * lee.kt * o.HBR(i)) << "wall " << i;
    }
  }
}

const Breakwater kOnGroins{45, 57, 160.0, 160.0, 3.0, 3.0, 0.2};

INSTANTIATE_TEST_SUITE_P(
    Layouts, CombinedStructures,
    ::testing::Values(
        // A diffracting groin on the breakwater's first tip: the groin's lee
        // side casts no shadow into the breakwater's lee, which keeps the
        // transmitted waves (up-wave and down-wave of the groin).
        CombinedCase{"groin_on_first_tip_waves_from_the_groin", {{{45, 160.0, 3.0}}, {kOnGroins}},
                     -10.0, {{47, 55, 0.2}}},
        CombinedCase{"groin_on_first_tip_waves_toward_the_groin",
                     {{{45, 160.0, 3.0}}, {kOnGroins}}, 10.0, {{48, 54, 0.2}}},
        // Diffracting groins on both tips: a closed cell behind the
        // breakwater.
        CombinedCase{"groins_on_both_tips", {{{45, 160.0, 3.0}, {57, 160.0, 3.0}}, {kOnGroins}},
                     10.0, {{47, 55, 0.2}}},
        // Exactly shore-normal waves at the groin on the tip: the groin wall
        // is in the lee of neither window.
        CombinedCase{"groin_on_tip_normal_incidence", {{{45, 160.0, 3.0}}, {kOnGroins}}, 0.0,
                     {{47, 55, 0.2}}},
        // Two segments sharing wall 50 transmitting differently: the lee of
        // each carries its own coefficient.
        CombinedCase{"segments_0_3_and_0_1",
                     {{},
                      {{40, 50, 160.0, 160.0, 3.0, 3.0, 0.3}, {50, 60, 160.0, 160.0, 3.0, 3.0, 0.1}}},
                     0.0, {{42, 47, 0.3}, {53, 57, 0.1}}},
        CombinedCase{"segments_0_1_and_0_3_oblique",
                     {{},
                      {{40, 50, 160.0, 160.0, 3.0, 3.0, 0.1}, {50, 60, 160.0, 160.0, 3.0, 3.0, 0.3}}},
                     10.0, {{43, 47, 0.1}, {54, 57, 0.3}}},
        // Segments whose ends at the shared wall lie in different depths:
        // the shared tip stands in the mean of the two (it used to take the
        // depth of the segment drawn first, the left one on either side of
        // the coast).
        CombinedCase{"segments_of_unequal_depth_at_the_shared_tip",
                     {{},
                      {{40, 50, 160.0, 160.0, 3.0, 2.0, 0.3}, {50, 60, 160.0, 160.0, 4.0, 3.0, 0.1}}},
                     10.0, {{43, 47, 0.3}, {54, 57, 0.1}}},
        // A diffracting groin buried by the beach (its tip 1 m behind the
        // shoreline) up-coast of a breakwater: the window before the groin
        // reaches over it to the breakwater, and the window after the groin
        // adds nothing of its own (it used to add the breakwater tip's waves
        // a second time on one side of the coast and not on the other).
        CombinedCase{"buried_groin_before_a_breakwater",
                     {{{30, 99.0, 1.0}}, {{40, 50, 160.0, 160.0, 3.0, 3.0, 0.2}}}, 10.0,
                     {{43, 47, 0.2}}},
        // A breakwater 1 cm off the beach, attached at both ends, under waves
        // heading along it: nothing turns around either tip into the lee,
        // which gets the transmitted waves only (the window before its first
        // tip used to light the whole lee as well).
        CombinedCase{"breakwater_on_the_beach",
                     {{}, {{40, 50, 100.01, 100.01, 1.0, 1.0, 0.2}}}, 10.0, {{42, 48, 0.2}}},
        // A breakwater 15 m off the beach: the shoreline lies within half a
        // wavelength of the tip line, where the tips see the undiffracted
        // wave.
        CombinedCase{"breakwater_near_the_beach",
                     {{}, {{40, 60, 115.0, 115.0, 2.0, 2.0, 0.3}}}, 10.0, {{43, 57, 0.3}}}),
    [](const ::testing::TestParamInfo<CombinedCase>& info) { return std::string(info.param.name); });

// A breakwater cut into two segments of the same transmission on a shared
// wall acts as the whole breakwater, for a month of 3-hour steps; the
// segments mirror each other.
TEST(CombinedStructuresRun, SegmentsOfEqualTransmissionActAsOneBreakwater) {
  const Layout whole{{}, {{40, 60, 160.0, 160.0, 3.0, 3.0, 0.2}}};
  const Layout cut{{}, {{40, 50, 160.0, 160.0, 3.0, 3.0, 0.2}, {50, 60, 160.0, 160.0, 3.0, 3.0, 0.2}}};
  test::TempDir dw, dc, dm;
  const test::Result w = run_layout(dw, whole, 10.0, 30);
  const test::Result c = run_layout(dc, cut, 10.0, 30);
  const test::Result m = run_layout(dm, mirror_of(cut), -10.0, 30);
  ASSERT_EQ(w.status, 0) << w.console;
  ASSERT_EQ(c.status, 0) << c.console;
  ASSERT_EQ(m.status, 0) << m.console;
  double moved = 0.0;
  for (int i = 1; i <= kCells; ++i) {
    EXPECT_NEAR(c.y[i - 1], w.y[i - 1], 1e-6) << "cell " << i;
    moved = std::max(moved, std::fabs(w.y[i - 1] - 100.0));
  }
  EXPECT_GT(moved, 1.0);  // a salient grows in the lee
  const WaveDifference same = mirror_difference(c, m);
  EXPECT_LT(same.height, 1e-4);
  test::expect_mirrored(c, m, [](int) { return 100.0; }, 1e-3);
}

// A month of the groin on the breakwater tip: the shorelines mirror, and
// the sand that crossed the two end walls is the volume change.
TEST(CombinedStructuresRun, GroinOnBreakwaterTipMirrorsOverAMonth) {
  const Layout l{{{45, 160.0, 3.0}}, {kOnGroins}};
  test::TempDir da, db;
  const test::Result a = run_layout(da, l, -10.0, 30);
  const test::Result b = run_layout(db, mirror_of(l), 10.0, 30);
  ASSERT_EQ(a.status, 0) << a.console;
  ASSERT_EQ(b.status, 0) << b.console;
  const double moved = test::expect_mirrored(a, b, [](int) { return 100.0; }, 1e-3);
  EXPECT_GT(moved, 1.0);
  const A2Other& o = a.model->oth;
  const double crossed = o.VNTOTCUM(1) - o.VNTOTCUM(kCells + 1);
  EXPECT_NEAR(o.VOLTOT, crossed, 1.0 + 1e-4 * std::fabs(crossed));
}

// A diffracting groin with breakwaters down the coast: a tombolo behind
// the first (cells 62 to 68 at its line) and a second one further out.
// The windows beyond the tombolo are dark all the way back to the groin
// wall, on both of their sides: they bring no wave there. The groin wall
// keeps the wave of its own window, that of the open beach beside it, for
// waves from either side (summed with those dark windows it was twice the
// incident height, and the transport at the groin grew fivefold).
TEST(StructuresRun, GroinWallInTheDarkOfFarWindowsGetsNothingFromThem) {
  for (const double angle : {-20.0, 20.0}) {
    SCOPED_TRACE(angle);
    test::TempDir d;
    Coast c;
    c.shoreline = [](int i) { return i >= 62 && i <= 68 ? 200.0 : 100.0; };
    c.wave_angle = angle;
    c.simdate = "20010102";
    c.dt = 24.0f;
    c.extra =
        "IXDG: 30\nYDG: 160\nDDG: 2\nPDG: 0\n"
        "DBI1: 60\nDBY1: 200\nDBDEP1: 3\nDBI2: 70\nDBY2: 200\nDBDEP2: 3\nTRANDB: 0.2\n"
        "DBI1: 80\nDBY1: 250\nDBDEP1: 3\nDBI2: 86\nDBY2: 250\nDBDEP2: 3\nTRANDB: 0.3\n";
    const test::Result r = test::run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const A2Other& o = r.model->oth;
    ASSERT_EQ(r.model->spd.LDG(30), ldg::DIFFRACTING);
    EXPECT_GT(o.HBR(30), 1.0f);
    EXPECT_NEAR(o.HBTOT(30), o.HBR(30), 0.01f);
    EXPECT_NEAR(o.HBTOT(30), o.HBTOT(25), 0.01f);
  }
}

// A breakwater that sheds no shadow leaves the coast the undiffracted wave,
// once: one the beach has buried (cells 40 to 49 at 300 m, the line at 250
// m), and one that transmits everything (given 1, or computed at 1 or more),
// whose windows join the open water beside it. Each of their three open
// windows added the wave again: sqrt(3) times the height on the whole coast
// (the breaking-height guard then stopped the run).
TEST(StructuresRun, BreakwaterWithoutShadowLeavesTheUndiffractedWave) {
  struct Case {
    const char* name;
    double beach;  // shoreline of cells 40..49, m
    const char* kt;
    int nostruct;  // the burial state expected
  };
  const Case cases[] = {{"buried", 300.0, "0.2", 1}, {"transmitting everything", 100.0, "1", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::TempDir d;
    Coast c;
    c.shoreline = [&k](int i) { return i >= 40 && i <= 49 ? k.beach : 100.0; };
    c.wave_angle = 20.0;
    c.simdate = "20010102";
    c.dt = 24.0f;
    c.extra = std::string("DBI1: 40\nDBY1: 250\nDBDEP1: 3\nDBI2: 50\nDBY2: 250\nDBDEP2: 3\nTRANDB: ") +
              k.kt + "\n";
    const test::Result r = test::run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const Model& m = *r.model;
    EXPECT_EQ(m.dif.NOSTRUCT, k.nostruct);
    for (const int i : {2, 20, 39, 45, 60, 80, 100}) {
      SCOPED_TRACE(i);
      EXPECT_GT(m.oth.HBR(i), 1.0f);
      if (k.beach < 200.0 || i < 40 || i > 50) {
        EXPECT_NEAR(m.oth.HBTOT(i), m.oth.HBR(i), 0.01f);
      }
    }
  }
}

}  // namespace
}  // namespace shoalix
