// Bad input, seen as a user meets it in a whole run: every fault ends in a
// clear message and exit status 1, or in a sound run whose warning says
// what was changed; no output replaces an input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/calendar.hpp"
#include "driver/state_guard.hpp"
#include "model/model.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::count_of;
using test::lines_of;
using test::Result;
using test::run_case;
using test::TempDir;

// A short daily run of a straight beach under a slightly oblique wave.
Coast short_coast(int nx = 40) {
  Coast c;
  c.nx = nx;
  c.dt = 24.0f;
  c.simdats = "20010101";
  c.simdate = "20010111";
  c.wave_angle = 5.0;
  return c;
}

// The ERROR line of a run's console, trailing blanks removed.
std::string error_line(const Result& r) {
  for (const auto& l : lines_of(r.console))
    if (l.rfind("ERROR: ", 0) == 0) return trimmed(l);
  return "";
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Writes the case with its WAVEID line replaced; returns the configuration.
std::string with_wave_line(const TempDir& d, const Coast& c, const std::string& line) {
  const std::string cfg = test::write_case(d, c);
  std::string text = d.read("run.cfg");
  const auto at = text.find("WAVEID:");
  text.replace(at, text.find('\n', at) - at, line);
  d.write("run.cfg", text);
  return cfg;
}

TEST(BadInput, SeawallSeawardOfTheBeachIsTakenAtTheShoreline) {
  // A 100 m beach; the wall of cells 10..30 runs from y1 to y2 (metres from
  // the x axis), interpolated along x: 80 + 3 (i - 10) for the sloping one.
  struct Case {
    float y1, y2;
    int first_seaward;  // first cell whose wall lies seaward of the beach; 0: none
  };
  const Case cases[] = {{140.0f, 140.0f, 10}, {80.0f, 140.0f, 17}, {60.0f, 60.0f, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.y1) + " to " + std::to_string(k.y2));
    TempDir d;
    Coast c = short_coast();
    c.extra = "ISWBEG: 10\nISWEND: 30\nSWY1: " + std::to_string(k.y1) +
              "\nSWY2: " + std::to_string(k.y2) + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const Model& m = *r.model;
    for (int i = 10; i <= 30; ++i) {
      const double wall = k.y1 + (k.y2 - k.y1) * (i - 10) / 20.0;
      const double expected = k.first_seaward != 0 && i >= k.first_seaward ? 100.0 : wall;
      EXPECT_NEAR(m.oth.YS(i), expected, 1e-4) << "cell " << i;
    }
    // The beach is never pushed out to a wall 40 m seaward of it.
    for (int i = 1; i <= c.nx; ++i) EXPECT_LT(m.oth.YMAX(i) - m.oth.YINIT(i), 5.0) << "cell " << i;

    const auto prt = lines_of(d.read("run.prt"));
    const auto at = std::find(prt.begin(), prt.end(),
                              "  WARNING. SEAWALL SEAWARD OF THE INITIAL SHORELINE; TAKEN AT THE");
    if (k.first_seaward == 0) {
      EXPECT_EQ(at, prt.end());
      continue;
    }
    ASSERT_NE(at, prt.end());
    EXPECT_EQ(at[1], "  SHORELINE IN THESE CELLS:");
    std::string cells;
    for (int i = k.first_seaward; i <= 30; ++i) cells += fmt_i(i, 7);
    std::string listed;
    for (auto l = at + 2; l != prt.end() && !l->empty() && l->find_first_not_of(" 0123456789") == std::string::npos; ++l)
      listed += *l;
    EXPECT_EQ(listed, cells);
  }
}

TEST(BadInput, NoOutputFileReplacesAnInputFile) {
  struct Case {
    std::string prfile;    // relative to the case folder
    std::string message;   // the ERROR line
    std::string clashing;  // the other file, relative to the case folder
  };
  const Case cases[] = {
      {"run.cfg", "ERROR:  ERROR. THE PRINT FILE WOULD OVERWRITE THE CONFIGURATION FILE.", "run.cfg"},
      {"shore.dat", "ERROR:  ERROR. THE PRINT FILE WOULD OVERWRITE THE INITIAL SHORELINE FILE.", "shore.dat"},
      // The same file by another name.
      {"sub/../waves.dat", "ERROR:  ERROR. THE PRINT FILE WOULD OVERWRITE A WAVE FILE.", "waves.dat"},
      {"link.cfg", "ERROR:  ERROR. THE PRINT FILE WOULD OVERWRITE THE CONFIGURATION FILE.", "run.cfg"},
      // Column files share the print file's prefix: shore.prt gives shore.slo ...
      {"shore.prt", "", ""},
      // ... and a print file named like a column file is replaced by it.
      {"run.slo", "ERROR:  ERROR. A COLUMN FILE WOULD OVERWRITE THE PRINT FILE.", "run.slo"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prfile);
    TempDir d;
    std::filesystem::create_directories(d.path() / "sub");
    Coast c = short_coast(10);
    c.extra = "PRFILE: " + d.file(k.prfile) + "\n";
    const std::string cfg = test::write_case(d, c);
    std::filesystem::create_symlink(cfg, d.file("link.cfg"));
    const std::string before_cfg = d.read("run.cfg"), before_shore = d.read("shore.dat"),
                      before_waves = d.read("waves.dat");
    const Result r = test::run_config(cfg, c.nx);
    EXPECT_EQ(d.read("run.cfg"), before_cfg);
    EXPECT_EQ(d.read("shore.dat"), before_shore);
    EXPECT_EQ(d.read("waves.dat"), before_waves);
    if (k.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.console;
      EXPECT_TRUE(std::filesystem::exists(d.file("shore.slo")));
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r), k.message);
    const auto console = lines_of(r.console);
    EXPECT_TRUE(has_line(console, "  OUTPUT FILE: " + d.file(k.prfile == "run.slo" ? "run.slo" : k.prfile)))
        << r.console;
    EXPECT_TRUE(has_line(console, "  SAME FILE:   " + d.file(k.clashing))) << r.console;
  }
}

TEST(BadInput, ColumnFilesLieBesideThePrintFile) {
  struct Case {
    std::string prfile, slo;  // relative to the case folder
  };
  const Case cases[] = {
      {"out/run.prt", "out/run.slo"},
      {"./out/run.prt", "./out/run.slo"},
      {"out.v2/run.prt", "out.v2/run.slo"},  // a period in the folder name
      {"out.v2/run", "out.v2/run.slo"},      // no period in the file name
      {"out/run.1.prt", "out/run.slo"},      // the first period of the file name
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prfile);
    TempDir d;
    std::filesystem::create_directories(d.path() / "out");
    std::filesystem::create_directories(d.path() / "out.v2");
    Coast c = short_coast(5);
    c.extra = "PRFILE: " + d.file(k.prfile) + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(lines_of(d.read(k.slo)).front(), "Shoreline Position Output");
    // Nothing lands in the case folder itself but the inputs.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"run.cfg", "shore.dat", "waves.dat"}));
  }
}

TEST(BadInput, WaveRecordWithTooFewValuesStopsNamingItsLine) {
  // Three-hourly records; record 3 lacks its period and angle. Counted in
  // the WAVEID line it stops the start-up scan of the dates; beyond the
  // count it stops the read in the time loop. Its values are never taken
  // from the next line.
  const std::string records =
      "20010101 0000 0.5 8 5\n20010101 0300 0.5 8 5\n20010101 0600 0.5\n"
      "20010101 0900 0.5 8 5\n20010101 1200 0.5 8 5\n20010101 1500 0.5 8 5\n";
  for (const int counted : {6, 2}) {
    SCOPED_TRACE(counted);
    TempDir d;
    Coast c = short_coast(5);
    c.dt = 3.0f;
    c.simdate = "20010102";
    c.dated_waves = records;
    c.wave_records = counted;
    const Result r = run_case(d, c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r).rfind("ERROR: Wave record 3 holds fewer than 5 values: ", 0), 0u) << r.console;
    EXPECT_TRUE(has_line(lines_of(r.console), "  WAVE FILE " + d.file("waves.dat") +
                                                  ", record 3: 20010101 0600 0.5"))
        << r.console;
  }
}

TEST(BadInput, MissingInputFileIsNamedBeforeItsMessage) {
  {
    TempDir d;
    Coast c = short_coast(5);
    c.extra = "INIFILE: " + d.file("absent.dat") + "\n";
    const Result r = run_case(d, c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r), "ERROR: INITIAL SHORELINE FILE CONTAINS TOO FEW VALUES");
    const std::string named = "  FILE NOT FOUND: " + d.file("absent.dat") + "\n";
    EXPECT_NE(r.console.find(named + "  ERROR FOUND IN \"SHOIN\".\n"), std::string::npos) << r.console;
    EXPECT_NE(d.read("run.prt").find(named), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(d.file("absent.dat")));
  }
  {
    TempDir d;
    Coast c = short_coast(5);
    const Result r = test::run_config(with_wave_line(d, c, "WAVEID: 1 10.0 0 " + d.file("absent.dat")), c.nx);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r), "ERROR: End of wave file reached: " + d.file("absent.dat"));
    EXPECT_TRUE(has_line(lines_of(r.console), "  FILE NOT FOUND: " + d.file("absent.dat")));
  }
}

TEST(BadInput, ShorelineValuesMustBeNumbersOfSensibleSize) {
  for (const std::string value : {"1e38", "-2000000.5", "nan", "inf", "12x"}) {
    SCOPED_TRACE(value);
    TempDir d;
    Coast c = short_coast(12);
    c.shoreline_text = "h\nh\nh\nh\n100 100 100 100 100 100 100 100 100 100\n100 " + value + "\n";
    const Result r = run_case(d, c);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r), "ERROR: INITIAL SHORELINE FILE HOLDS AN INVALID VALUE: " + value);
    EXPECT_TRUE(has_line(lines_of(r.console), "  FILE " + d.file("shore.dat") + ", CELL 12: VALUE " + value))
        << r.console;
  }
  // 1e6 itself is still a length.
  TempDir d;
  Coast c = short_coast(3);
  c.shoreline_text = "h\nh\nh\nh\n100 1e6 100\n";
  c.wave_height = 0.0;
  EXPECT_EQ(run_case(d, c).status, 0);
}

TEST(BadInput, SetUpStopsOnImpossibleStepCountsWidthsAndDepths) {
  struct Case {
    std::string extra, depth, message;
  };
  const Case cases[] = {
      {"DTSAVE: 1e30\n", "10.0", "ERROR: ERROR. DTSAVE / DT is above 2147483520 time steps."},
      {"DX: 3.4e38\n", "10.0", "ERROR:  ERROR. CELL WIDTHS MUST NOT BE LARGER THAN 1000000."},
      {"DT: 1e-6\nSIMDATE: 29991231\n", "10.0",
       "ERROR: ERROR. THE RUN LENGTH / DT is above 2147483520 time steps."},
      {"", "0", "ERROR: WAVEID depth must be > 0 (station 1)"},
      {"", "-10", "ERROR: WAVEID depth must be > 0 (station 1)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.extra + k.depth);
    TempDir d;
    Coast c = short_coast(5);
    c.extra = k.extra;
    const std::string cfg = with_wave_line(d, c, "WAVEID: 1 " + k.depth + " 0 " + d.file("waves.dat"));
    const Result r = test::run_config(cfg, c.nx);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(error_line(r), k.message) << r.console;
  }
}

TEST(BadInput, RunThatBlowsUpStopsWithStepDateAndCell) {
  // An absurd wave height factor drives the explicit scheme unstable until
  // the shoreline leaves any sensible range.
  TempDir d;
  Coast c = short_coast(40);
  c.dt = 3.0f;
  c.simdate = "20010201";
  c.shoreline = [](int i) { return 100.0 + 10.0 * std::sin(i); };
  c.extra = "HAMP: 1000\nK1: 1e6\n";
  const Result r = run_case(d, c);
  EXPECT_EQ(r.status, 1);
  const std::string error = error_line(r);
  EXPECT_EQ(error.rfind("ERROR: Shoreline ", 0), 0u) << r.console;
  const int it = r.model->cfg.IT;
  EXPECT_NE(error.find(" at step " + std::to_string(it) + ", date " + std::to_string(r.model->cfg.NXTDAT) +
                       ", cell "),
            std::string::npos)
      << error;
  const std::string prt = d.read("run.prt");
  EXPECT_NE(prt.find(" EXECUTION STOPPED DURING TIME STEP " + std::to_string(it) + "\n"), std::string::npos);
  // The column files keep every record written, complete and printable.
  for (const char* ext : {"slo", "qtr", "off", "vcc", "vcx"}) {
    const std::string text = d.read(std::string("run.") + ext);
    EXPECT_EQ(text.find('*'), std::string::npos) << ext;
    EXPECT_EQ(text.find("nan"), std::string::npos) << ext;
    EXPECT_EQ(text.back(), '\n') << ext;
  }
}

TEST(StateGuard, StopsOnTheFirstValueOutOfRange) {
  struct Case {
    const char* what;
    std::function<void(Model&)> spoil;
    std::string message;  // empty: no stop
  };
  const Case cases[] = {
      {"sound", [](Model&) {}, ""},
      {"at the limit", [](Model& m) { m.oth.Y(2) = 1.0e6 - 20.0; }, ""},
      {"beyond", [](Model& m) { m.oth.Y(2) = 1.0e6; }, "ERROR: Shoreline beyond 1E6 m at step 7, date 20000105, cell 2"},
      {"landward", [](Model& m) { m.oth.Y(3) = -2.0e6; }, "ERROR: Shoreline beyond 1E6 m at step 7, date 20000105, cell 3"},
      {"nan", [](Model& m) { m.oth.Y(1) = std::nan(""); }, "ERROR: Shoreline not finite at step 7, date 20000105, cell 1"},
      {"transport", [](Model& m) { m.oth.Q(4) = INFINITY; }, "ERROR: Transport not finite at step 7, date 20000105, wall 4"},
      {"breaking", [](Model& m) { m.oth.HBTOT(1) = std::nanf(""); },
       "ERROR: Breaking height not finite at step 7, date 20000105, wall 1"},
      // The highest undiffracted wave of the step is 1 m (wall 2): two
      // windows at full height give at most sqrt(2) m at a wall.
      {"breaking at the limit",
       [](Model& m) {
         m.oth.HBR(2) = 1.0f;
         m.oth.HBTOT(3) = 1.414f;
       },
       ""},
      {"breaking beyond the waves",
       [](Model& m) {
         m.oth.HBR(2) = 1.0f;
         m.oth.HBTOT(3) = 1.42f;
       },
       "ERROR: Breaking height beyond the waves at step 7, date 20000105, wall 3"},
  };
  // Three cells 100 m out, on a regional contour 20 m out; daily steps, in
  // the seventh, which ends on 5 January 2000.
  Coast coast = short_coast(3);
  coast.regional_contour = [](int) { return 20.0; };
  coast.simdats = "19991229";
  coast.simdate = "20000110";
  coast.dt = 24.0f;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::SetUpModel f(coast);
    ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
    for (int step = 1; step <= 7; ++step) begin_step(f.m);
    k.spoil(f.m);
    const auto o = test::capture(f.m, f.console, [](Model& mm) { check_state(mm); });
    EXPECT_EQ(o.stopped, !k.message.empty());
    EXPECT_EQ(o.error, k.message);
  }
}

// The check after the transport of a stable step, on eight cells of 50 m
// 100 m out in the seventh daily step: a cell more than 5 cell widths (250
// m) seaward of its neighbour at a free wall, with the transport still
// carrying sand into it, stops the run.
TEST(StateGuard, RunawayIsASteepFreeWallWithSandMovingUpTheStep) {
  const std::string stop5 = "ERROR: Shoreline runs away at cell 5 in step 7: reduce K2 (print file)";
  const std::string stop4 = "ERROR: Shoreline runs away at cell 4 in step 7: reduce K2 (print file)";
  struct Case {
    const char* what;
    double y5;  // cell 5; cell 4 stays at 100 m
    float q5;   // transport through wall 5, between cells 4 and 5
    std::function<void(Model&)> structure;
    std::string message;  // empty: no stop
  };
  auto none = [](Model&) {};
  const Case cases[] = {
      {"a gentle step, sand up it", 150.0, 0.1f, none, ""},
      {"at the limit", 350.0, 0.1f, none, ""},
      {"a steep step, sand down it", 360.0, -0.1f, none, ""},
      {"a steep step, sand up it", 360.0, 0.1f, none, stop5},
      {"the mirror image", -160.0, -0.1f, none, stop4},
      {"beside a diffracting groin", 360.0, 0.1f,
       [](Model& m) { m.spd.LDG(5) = ldg::NEXT_TO_DIFFRACTING; }, stop5},
      {"a groin on the wall", 360.0, 0.1f, [](Model& m) { m.spd.LDG(5) = ldg::NON_DIFFRACTING; }, ""},
      {"a breakwater beside", 360.0, 0.1f, [](Model& m) { m.spd.LDB(5) = ldb::SEAWARD; }, ""},
      {"an inlet beside", 360.0, 0.1f, [](Model& m) { m.spd.LINL(4) = 1; }, ""},
      {"a seawall holding the cell", 360.0, 0.1f, [](Model& m) { m.oth.YS(4) = m.oth.Y(4); }, ""},
  };
  Coast coast = short_coast(8);
  coast.simdats = "19991229";
  coast.simdate = "20000110";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::SetUpModel f(coast);
    ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
    for (int step = 1; step <= 7; ++step) begin_step(f.m);
    f.m.oth.Y(5) = k.y5;
    f.m.oth.Q(5) = k.q5;
    k.structure(f.m);
    const auto o = test::capture(f.m, f.console, [](Model& mm) { check_runaway(mm); });
    EXPECT_EQ(o.stopped, !k.message.empty());
    EXPECT_EQ(o.error, k.message);
  }
  // After unstable steps of a fixed time step the advice is the step.
  test::SetUpModel f(coast);
  for (int step = 1; step <= 7; ++step) begin_step(f.m);
  f.m.oth.Y(5) = 360.0;
  f.m.oth.Q(5) = 0.1f;
  f.m.adapt.OSCNOTE = 1;
  const auto o = test::capture(f.m, f.console, [](Model& mm) { check_runaway(mm); });
  EXPECT_EQ(o.error, "ERROR: Shoreline runs away at cell 5 in step 7: set DTADAPT 1 or shorten DT");
}

// A 3 m wave at 10 degrees on two diffracting groins with K2 well above K1:
// the beach in the lee of the first groin advances into its shadow and the
// height-gradient term keeps feeding it, whatever the step. The run stops
// with the cell, the step and K2 named (it used to end with a fillet 250 m
// beyond the groin's tip and a hole of 370 m beside it). With K2 below K1
// the same coast runs to its end.
TEST(BadInput, ShorelineThatRunsAwayBesideADiffractingGroinStops) {
  for (const char* k2 : {"0.5", "0.2"}) {
    SCOPED_TRACE(k2);
    TempDir d;
    Coast c;
    c.nx = 40;
    c.dx = 20.0f;
    c.dt = 1.0f;
    c.dtsave = 24.0f;
    c.simdats = "20200101";
    c.simdate = "20200121";
    c.wave_height = 3.0;
    c.wave_period = 9.0;
    c.wave_angle = 10.0;
    c.shoreline = [](int) { return 150.0; };
    c.extra = std::string("DTADAPT: 1\nNSTABDTMIN: 1\nDTMIN: 0.001\nISMOOTH: 1\nDCLOS: 10\nBERMHT: 1\n"
                          "D50: 0.2\nK1: 0.3\nK2: ") +
              k2 +
              "\nIXDG: 25\nYDG: 185.258\nDDG: 1.5\nPDG: 0.1\n"
              "IXDG: 34\nYDG: 163.705\nDDG: 5\nPDG: 0\n";
    const Result r = run_case(d, c);
    if (std::string(k2) == "0.2") {
      EXPECT_EQ(r.status, 0) << r.console;
      for (int j = 1; j <= 40; ++j) EXPECT_LT(std::fabs(r.y[static_cast<std::size_t>(j - 1)] - 150.0), 100.0) << j;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    const std::string error = error_line(r);
    EXPECT_EQ(error, "ERROR: Shoreline runs away at cell 25 in step " + std::to_string(r.model->cfg.IT) +
                         ": reduce K2 (print file)")
        << r.console;
    const std::string prt = d.read("run.prt");
    EXPECT_NE(prt.find(" ERROR. THE SHORELINE RUNS AWAY AT CELL 25: IT LIES"), std::string::npos);
    EXPECT_NE(prt.find(" REDUCE K2 "), std::string::npos);
  }
}

TEST(BadInput, PrintDatesThatCannotBeReachedAreNamedAndDropped) {
  // Daily steps from 1 to 11 January. Taken in order, 3 January after 5
  // January would be waited for in vain and hold back 7 January too.
  TempDir d;
  Coast c = short_coast(5);
  c.extra = "PRDATE: 20010105\nPRDATE: 20010103\nPRDATE: 20010107\nPRDATE: 20011301\n"
            "PRDATE: 20020301\nPRDATE: 0\nPRDATE: 9\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string prt = d.read("run.prt");
  const std::string again = "\n           NO INTERMEDIATE REPORT IS WRITTEN FOR IT.\n";
  EXPECT_NE(prt.find("  WARNING. PRDATE 20010103 IS NOT LATER THAN THE PRINT DATE BEFORE IT." + again),
            std::string::npos);
  EXPECT_NE(prt.find("  WARNING. PRDATE 20011301 IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE." + again),
            std::string::npos);
  EXPECT_NE(prt.find("  WARNING. PRDATE 20020301 LIES AFTER THE END OF THE RUN." + again), std::string::npos);
  EXPECT_NE(prt.find("  WARNING. PRDATE 0 IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE." + again),
            std::string::npos);
  EXPECT_EQ(count_of(prt, "  WARNING. PRDATE"), 4);
  // 5 and 7 January and step 9 each have their report.
  EXPECT_EQ(count_of(prt, " SHORELINE POSITION (M) AFTER "), 3);
  EXPECT_EQ(r.model->cfg.NOUT, 3);
}

TEST(BadInput, NoWaveHeightFactorIsWarnedOnce) {
  for (const bool given : {true, false}) {
    TempDir d;
    Coast c = short_coast(5);
    if (!given) c.extra = "HAMP: 0\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(count_of(d.read("run.prt"), "  WARNING. THE WAVE HEIGHT FACTOR (HAMP) IS 0 ALONG THE WHOLE COAST:\n"
                                          "           EVERY WAVE IS CALM."),
              given ? 0 : 1);
  }
}

TEST(BadInput, ConfigurationWithByteOrderMarkIsRead) {
  TempDir d;
  Coast c = short_coast(5);
  const std::string cfg = test::write_case(d, c);
  d.write("run.cfg", "\xEF\xBB\xBF" + d.read("run.cfg"));
  const Result r = test::run_config(cfg, c.nx);
  EXPECT_EQ(r.status, 0) << r.console;
}

}  // namespace
}  // namespace shoalix
