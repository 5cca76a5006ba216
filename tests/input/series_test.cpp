// Water level and tidal current series: the record interval and its stops,
// unit conversion, the stops that name the file and record, the stations
// interpolated to the walls, and the records taken on the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/output_paths.hpp"
#include "driver/setup.hpp"
#include "driver/step_quantities.hpp"
#include "driver/time_loop.hpp"
#include "input/series.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::SetUpModel;
using test::TempDir;
using test::Through;

// A 40-cell coast of 50 m cells with a constant wave, one day long.
Coast series_coast(float dt, const std::string& more) {
  Coast c;
  c.nx = 40;
  c.dt = dt;
  c.dtsave = 24.0f;
  c.simdate = "20010102";
  c.extra = more;
  return c;
}

// The water level series of a case read by GETWLIN after the input checks.
struct WaterLevelCase {
  TempDir dir;
  std::unique_ptr<SetUpModel> k;
  test::Outcome outcome;
  std::vector<std::string> print;  // print-file lines written by the reader

  WaterLevelCase(float dt, const std::string& records, int count, const std::string& units) {
    const std::string file = dir.write("wl.dat", records);
    k = std::make_unique<SetUpModel>(
        series_coast(dt, "GENUNITS: " + units + "\nWLFILE: " + std::to_string(count) + " " + file +
                             "\n"),
        Through::Input);
    EXPECT_FALSE(k->outcome.stopped) << k->outcome.error;
    open_print_file(k->m, k->dir.file("run.cfg"));
    k->m.io.print.flush();
    const std::size_t before = test::lines_of(k->dir.read("run.prt")).size();
    outcome = test::capture(k->m, k->console, [](Model& m) { GETWLIN(m); });
    const auto all = k->file_lines("run.prt");
    print.assign(all.begin() + static_cast<long>(before), all.end());
  }
};

// The line of an interval stop that names the interval and the step.
std::string advice(const char* interval, const char* dt) {
  return std::string("  RECORDS EVERY ") + interval + " HOURS, DT = " + dt +
         " HOURS: SET DT TO THE RECORD INTERVAL OR A WHOLE FRACTION OF IT.";
}

// The series table: interval, steps per record, conversion, and every stop
// with its print-file lines and ERROR text.
TEST(Series, WaterLevelRecordsAndTheirChecks) {
  const std::string dt_over =
      "ERROR: ERROR. Simulation time step greater than water level time step.";
  struct Row {
    const char* what;
    float dt;
    std::string records;
    int count;
    const char* units;
    std::string error;                // "" : read
    std::vector<std::string> lines;   // print-file lines of a stop
    int nwlstep;
    float level2;                     // DLTDEPDB(2), m
  };
  const Row rows[] = {
      {"hourly at DT 0.5", 0.5f, "20010101 0000 0.0\n20010101 0100 0.25\n", 2, "(m)", "", {}, 2,
       0.25f},
      {"feet to metres, a record over two lines", 1.0f,
       "20010101 0000 0.0 ignored\n20010101\n 0100 1.5\n", 2, "(ft)", "", {}, 1, 0.4572f},
      {"2300 to 0000: -23 hours", 1.0f, "20010101 2300 0.0\n20010102 0000 0.0\n", 2, "(m)",
       dt_over,
       {"  ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
        "  PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILE AS APPROPRIATE.",
        advice("-23.0", "1.0")},
       0, 0.0f},
      // Hourly water levels at a 3-hour step: both values and the remedy.
      {"hourly at DT 3", 3.0f, "20010101 0000 0.0\n20010101 0100 0.0\n", 2, "(m)", dt_over,
       {"  ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
        "  PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILE AS APPROPRIATE.",
        advice("1.0", "3.0")},
       0, 0.0f},
      {"7 hours", 1.0f, "20010101 0000 0.0\n20010101 0700 0.0\n", 2, "(m)",
       "ERROR: ERROR. Water level time step exceeds 6 hours.",
       {"  ERROR.  Time step in water level file exceeds 6 hours.  Please",
        "  review and revise your input water level file."},
       0, 0.0f},
      {"3 hours at DT 2", 2.0f, "20010101 0000 0.0\n20010101 0300 0.0\n", 2, "(m)",
       "ERROR: ERROR. Water level time step not a multiple of simulation time step.",
       {"  ERROR. TIME STEP IN WATER LEVEL FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
        "  PLEASE REVIEW AND REVISE YOUR WATER LEVEL FILE.", advice("3.0", "2.0")},
       0, 0.0f},
      {"fewer records than announced", 1.0f, "20010101 0000 0.0\n20010101 0100 0.0\n", 3, "(m)",
       "ERROR: WATER LEVEL file ends before record 3: ", {}, 0, 0.0f},
      {"unreadable value", 1.0f, "20010101 0000 0.0\n20010101 0100 abc\n", 2, "(m)",
       "ERROR: Invalid data in record 2 of WATER LEVEL file ", {}, 0, 0.0f},
      {"time not a whole number", 1.0f, "20010101 0000 0.0\n20010101 100.5 0.0\n", 2, "(m)",
       "ERROR: Invalid data in record 2 of WATER LEVEL file ", {}, 0, 0.0f},
      {"a level beyond 100 m", 1.0f, "20010101 0000 0.0\n20010101 0100 -150\n", 2, "(m)",
       "ERROR: Invalid data in record 2 of WATER LEVEL file ", {}, 0, 0.0f},
      {"one record", 1.0f, "20010101 0000 0.0\n", 1, "(m)",
       "ERROR: WATER LEVEL series needs 2 to 100000 records; WLFILE gives 1", {}, 0, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    WaterLevelCase w(r.dt, r.records, r.count, r.units);
    if (r.error.empty()) {
      ASSERT_FALSE(w.outcome.stopped) << w.outcome.error;
      const A2Dwl& d = w.k->m.dwl;
      EXPECT_EQ(d.NWLSTEP, r.nwlstep);
      EXPECT_EQ(d.IWL, 1);
      EXPECT_FLOAT_EQ(d.DLTDEPDB(2), r.level2);
      EXPECT_EQ(d.HMWL(2), 100);
      continue;
    }
    ASSERT_TRUE(w.outcome.stopped);
    EXPECT_EQ(w.outcome.error.rfind(r.error, 0), 0u) << w.outcome.error;
    if (!r.lines.empty()) {
      EXPECT_EQ(w.print, r.lines);
      // The values and the remedy stand on the console too, before the
      // ERROR line.
      if (r.lines.back().rfind("  RECORDS EVERY", 0) == 0) {
        EXPECT_NE(w.outcome.console.find(r.lines.back() + "\n"), std::string::npos)
            << w.outcome.console;
      }
    }
    // A stop about a record names the file in full, and the record, in the
    // print file.
    if (r.error.back() == ' ') {
      ASSERT_FALSE(w.print.empty());
      EXPECT_NE(w.print[0].find(w.dir.file("wl.dat")), std::string::npos) << w.print[0];
      EXPECT_NE(w.print[0].find(r.what[0] == 'f' ? "RECORD 3" : "RECORD 2"), std::string::npos)
          << w.print[0];
    }
  }
}

// Tidal stations to walls: before the first station its value, from the
// last on the last's, linear in x between; one station everywhere; a
// station on the last wall takes its own value there. The stations must
// stand on ascending cells of the grid.
TEST(Series, TidalStationsToWalls) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, float>> stations;  // cell, current of record 1
    std::vector<std::pair<int, float>> expect;    // wall, current
    std::string error;
  };
  const Row rows[] = {
      {"cells 10 and 30",
       {{10, 0.2f}, {30, 0.6f}},
       {{1, 0.2f}, {10, 0.2f}, {15, 0.3f}, {20, 0.4f}, {30, 0.6f}, {41, 0.6f}},
       ""},
      {"one station", {{25, -0.3f}}, {{1, -0.3f}, {25, -0.3f}, {41, -0.3f}}, ""},
      {"a station on the last wall", {{1, 0.1f}, {41, 0.5f}}, {{1, 0.1f}, {21, 0.3f}, {41, 0.5f}},
       ""},
      {"two on one cell", {{10, 0.2f}, {10, 0.6f}}, {},
       "ERROR: Tidal current station 2 at cell 10: cells must ascend within 1..NX+1"},
      {"out of order", {{30, 0.2f}, {10, 0.6f}}, {},
       "ERROR: Tidal current station 2 at cell 10: cells must ascend within 1..NX+1"},
      {"off the grid", {{42, 0.2f}}, {},
       "ERROR: Tidal current station 1 at cell 42: cells must ascend within 1..NX+1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TempDir d;
    std::string keys;
    for (std::size_t j = 0; j < r.stations.size(); ++j) {
      const std::string v = std::to_string(r.stations[j].second);
      keys += "TIDEFILE: " + std::to_string(r.stations[j].first) + " 2 " +
              d.write("t" + std::to_string(j) + ".dat",
                      "20010101 0000 " + v + "\n20010101 0300 0.0\n") +
              "\n";
    }
    SetUpModel k(series_coast(3.0f, keys));
    if (!r.error.empty()) {
      EXPECT_EQ(k.outcome.error, r.error);
      continue;
    }
    ASSERT_FALSE(k.outcome.stopped) << k.outcome.error;
    const A2Tid& t = k.m.tid;
    EXPECT_EQ(t.TMPTIDE.rows(), 41);
    EXPECT_EQ(t.TMPTIDE.cols(), 2);
    EXPECT_EQ(t.NTIDSTEP, 1);
    for (const auto& [wall, v] : r.expect) EXPECT_NEAR(t.TMPTIDE(wall, 1), v, 1e-6f) << wall;
    for (int s = 1; s <= 41; ++s) EXPECT_EQ(t.TMPTIDE(s, 2), 0.0f) << s;
  }
}

// A tidal current of 20 m/s or more, twice the strongest tidal races, is
// no current of a coast: the run stops and the print file names the file,
// the record and the reason.
TEST(Series, TidalCurrentBeyondAnyTidalRaceStops) {
  for (const char* v : {"999999.9", "-20.5"}) {
    SCOPED_TRACE(v);
    TempDir d;
    const std::string tide =
        d.write("t.dat", std::string("20010101 0000 0.2\n20010101 0300 ") + v + "\n");
    SetUpModel k(series_coast(3.0f, "TIDEFILE: 5 2 " + tide + "\n"));
    ASSERT_TRUE(k.outcome.stopped);
    EXPECT_EQ(k.outcome.error.rfind("ERROR: Invalid data in record 2 of TIDAL CURRENT STATION 1 file ", 0),
              0u)
        << k.outcome.error;
    k.m.io.close_all();
    EXPECT_NE(k.dir.read("run.prt").find("CURRENT BEYOND 20 M/S"), std::string::npos);
  }
}

// Tidal currents that would not cover every wall: the print file says so
// and the run goes to its end-of-run reports without a step. (The readers
// fill every wall, so only a short count handed over shows it.)
TEST(Series, TooFewTidalPointsEndTheRunBeforeItsFirstStep) {
  TempDir d;
  const std::string tide = d.write("t.dat", "20010101 0000 0.2\n20010101 0300 0.1\n");
  SetUpModel k(series_coast(3.0f, "TIDEFILE: 5 2 " + tide + "\n"));
  ASSERT_FALSE(k.outcome.stopped) << k.outcome.error;
  EXPECT_TRUE(enough_tidal_points(k.m, 41));
  EXPECT_FALSE(enough_tidal_points(k.m, 40));
  end_of_run(k.m, true);
  const auto lines = k.print_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "  Not enough tidal current data 40 points provided 41 points needed");
  EXPECT_EQ(lines[1], "  EXECUTION STOPPED DURING TIME STEP 0");
}

// The records on the clock. With a constant step a record is taken every
// interval / DT steps from the first step, and a series starts again after
// its last record; when the step length changes (as the adaptive step
// changes it) a record holds for the hours it covers. KTIDE scales the
// current when it is used. A first record that is not at the start of the
// run is warned about once.
TEST(Series, RecordsFollowTheClock) {
  TempDir d;
  // Three hourly records of current 1, 2, 3 m/s from 0100; two hourly water
  // levels of 0.1 and 0.2 m from 0000.
  const std::string tide = d.write("t.dat", "20010101 0100 1\n20010101 0200 2\n20010101 0300 3\n");
  const std::string wl = d.write("wl.dat", "20010101 0000 0.1\n20010101 0100 0.2\n");
  SetUpModel k(series_coast(
      0.5f, "KTIDE: 0.5\nTIDEFILE: 5 3 " + tide + "\nWLFILE: 2 " + wl + "\n"));
  ASSERT_FALSE(k.outcome.stopped) << k.outcome.error;
  Model& m = k.m;
  EXPECT_EQ(m.tid.NTIDSTEP, 2);
  // Without breakwaters of computed transmission the water level file is
  // only noted; read here as such a run reads it.
  EXPECT_EQ(water_level_of_step(m), 0.0f);
  GETWLIN(m);
  m.spd.KTVAR = 1;

  // Steps of half an hour: current records 1, 1, 2, 2, 3, 3, 1, 1 (times
  // KTIDE), water levels 1, 1, 2, 2, 1, 1, 2, 2.
  const float current[] = {0.5f, 0.5f, 1.0f, 1.0f, 1.5f, 1.5f, 0.5f, 0.5f};
  const float level[] = {0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.1f, 0.2f, 0.2f};
  for (int n = 0; n < 8; ++n) {
    time_step(m);
    EXPECT_EQ(m.tid.VTIDE(1), current[n]) << "step " << m.cfg.IT;
    EXPECT_EQ(m.tid.VTIDE(41), current[n]) << "step " << m.cfg.IT;
    EXPECT_FLOAT_EQ(water_level_of_step(m), level[n]) << "step " << m.cfg.IT;
  }
  // Steps of 1.5 hours from 0400: each takes the records that cover its
  // start. 0400: current record 2 of the second cycle, level 1; 0530:
  // current 3, level 2; 0700: current 2 of the third cycle (the record of
  // 0600 is passed over), level 2.
  m.oth.DTTICKS = 3 * m.oth.DTTICKS;
  m.oth.DTSETTICKS = m.oth.DTTICKS;
  derive_time_step_quantities(m);
  const float current15[] = {1.0f, 1.5f, 1.0f};
  const float level15[] = {0.1f, 0.2f, 0.2f};
  for (int n = 0; n < 3; ++n) {
    time_step(m);
    EXPECT_EQ(m.tid.VTIDE(20), current15[n]) << "step " << m.cfg.IT;
    EXPECT_FLOAT_EQ(water_level_of_step(m), level15[n]) << "step " << m.cfg.IT;
  }

  const std::vector<std::string> warning = {
      "  WARNING. THE FIRST TIDAL CURRENT RECORD IS DATED 20010101 AT 0100; THE RUN STARTS ON "
      "20010101 AT 0000.",
      "           THE SERIES IS APPLIED FROM THE START OF THE RUN, ONE RECORD",
      "           AFTER ANOTHER, AND STARTS AGAIN AFTER ITS LAST RECORD.", ""};
  const auto all = k.file_lines("run.prt");
  int found = 0, water_level_warnings = 0, notes = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i + warning.size() <= all.size() &&
        std::equal(warning.begin(), warning.end(), all.begin() + static_cast<long>(i)))
      ++found;
    water_level_warnings += all[i].find("FIRST WATER LEVEL RECORD") != std::string::npos;
    notes += all[i].find("NOTE. THE WATER LEVEL FILE (WLFILE) IS READ ONLY") != std::string::npos;
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(water_level_warnings, 0);
  EXPECT_EQ(notes, 1);
}

// A tidal current carries sand only where waves stir it: without waves it
// moves nothing; under waves normal to a straight beach it carries sand in
// its own direction, the reversed current as much the other way; KTIDE 0
// switches it off.
TEST(Series, TidalCurrentMovesSandOnlyWhereWavesStirIt) {
  struct Row {
    const char* what;
    double height;  // offshore wave height, m
    const char* current;
    const char* ktide;
    int sign;  // of the drift through wall 20
  };
  const Row rows[] = {
      {"no waves", 0.0, "0.5", "1", 0},
      {"waves, current to the right", 1.0, "0.5", "1", 1},
      {"waves, current to the left", 1.0, "-0.5", "1", -1},
      {"waves, KTIDE 0", 1.0, "0.5", "0", 0},
  };
  float right = 0.0f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TempDir d;
    const std::string current = r.current;
    const std::string file =
        d.write("t.dat", "20010101 0000 " + current + "\n20010101 0100 " + current + "\n");
    Coast c = series_coast(1.0f, std::string("KTIDE: ") + r.ktide + "\nTIDEFILE: 1 2 " + file + "\n");
    c.wave_height = r.height;
    const test::Result res = test::run_case(d, c);
    ASSERT_EQ(res.status, 0) << res.console;
    const A2Other& o = res.model->oth;
    const float drift = o.VNTOTCUM(20);
    if (r.sign == 0) {
      EXPECT_EQ(drift, 0.0f);
      for (int i = 1; i <= 40; ++i) EXPECT_EQ(o.Y(i), o.YINIT(i)) << i;
      continue;
    }
    EXPECT_GT(r.sign * drift, 1.0f);
    if (r.sign > 0) {
      right = drift;
    } else {
      EXPECT_FLOAT_EQ(drift, -right);
    }
  }
}

}  // namespace
}  // namespace shoalix
