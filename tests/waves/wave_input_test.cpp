#include "waves/wave_input.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "case_builder.hpp"

namespace shoalix {
namespace {

// A coast of nx cells of 10 m with its wave stations, set up by the program
// (or only read and checked, for the tests of a step of the set-up).
test::Coast station_coast(int nx, std::vector<test::Station> stations) {
  test::Coast c;
  c.nx = nx;
  c.dx = 10.0f;
  c.dt = 1.0f;
  c.stations = std::move(stations);
  return c;
}

test::Outcome call(test::SetUpModel& f, void (*routine)(Model&)) {
  return test::capture(f.m, f.console, routine);
}

TEST(WaveInput, InterpolatesBetweenStationsAndScreensRecords) {
  // Stations in the middle of cells 10 and 31 (95 m and 305 m); wall i at
  // the left edge of cell i, 10 (i - 1) m.
  test::SetUpModel f(station_coast(40, {{10, 8.0f, "1.0 6.0 10.0\n", 0},
                                        {31, 12.0f, "3.0 8.0 -10.0\n", 0}}));
  ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
  ASSERT_FALSE(call(f, WAVIN).stopped);
  const A2Xrw& x = f.m.xrw;
  EXPECT_FLOAT_EQ(x.HRF(5), 1.0f);    // before the first station: its values
  EXPECT_FLOAT_EQ(x.HRF(10), 1.0f);
  EXPECT_FLOAT_EQ(x.HRF(11), 1.0f + 2.0f * 5.0f / 210.0f);
  EXPECT_FLOAT_EQ(x.HRF(21), 2.0f);   // halfway between the stations
  EXPECT_FLOAT_EQ(x.TRF(21), 7.0f);
  EXPECT_FLOAT_EQ(x.DRF(21), 10.0f);
  EXPECT_NEAR(x.ZRF(21), 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(x.HRF(31), 3.0f - 2.0f * 5.0f / 210.0f);
  EXPECT_FLOAT_EQ(x.HRF(32), 3.0f);   // after the last station: its values
  EXPECT_FLOAT_EQ(x.HRF(41), 3.0f);
  EXPECT_FLOAT_EQ(f.m.osw.HOFF, 3.0f);  // the step's wave is that of wall NX+1

  struct Case {
    const char* record;
    float h, t;
    int nangout;
  };
  const Case screened[] = {
      {"0.05 6 10", 0.0f, 0.1f, 0},  // calm
      {"1.0 99 10", 0.0f, 0.1f, 0},  // missing-data marker
      {"1.0 6 95", 0.0f, 0.1f, 1},   // offshore angle beyond 90 degrees
  };
  for (const auto& c : screened) {
    test::SetUpModel g(station_coast(5, {{1, 8.0f, c.record, 0}}));
    ASSERT_FALSE(call(g, WAVIN).stopped);
    EXPECT_FLOAT_EQ(g.m.xrw.HRF(3), c.h) << c.record;
    EXPECT_FLOAT_EQ(g.m.xrw.TRF(3), c.t) << c.record;
    EXPECT_EQ(g.m.osw.NANGOUT, c.nangout) << c.record;
  }
}

// Stations at cells 7 and 28 of 40, and their mirror image at cells 13 and
// 34 with the records swapped and the angles negated: every wall w of one
// gets the wave of wall 42 - w of the other.
TEST(WaveInput, MirroredStationsGiveTheMirroredWave) {
  test::SetUpModel a(station_coast(40, {{7, 8.0f, "1.0 6.0 12.0\n", 0},
                                        {28, 12.0f, "2.5 9.0 -4.0\n", 0}}));
  test::SetUpModel b(station_coast(40, {{13, 12.0f, "2.5 9.0 4.0\n", 0},
                                        {34, 8.0f, "1.0 6.0 -12.0\n", 0}}));
  ASSERT_FALSE(call(a, WAVIN).stopped);
  ASSERT_FALSE(call(b, WAVIN).stopped);
  for (int w = 1; w <= 41; ++w) {
    EXPECT_NEAR(a.m.xrw.HRF(w), b.m.xrw.HRF(42 - w), 1e-6) << w;
    EXPECT_NEAR(a.m.xrw.TRF(w), b.m.xrw.TRF(42 - w), 1e-5) << w;
    EXPECT_NEAR(a.m.xrw.DRF(w), b.m.xrw.DRF(42 - w), 1e-5) << w;
    EXPECT_NEAR(a.m.xrw.ZOFFW(w), -b.m.xrw.ZOFFW(42 - w), 1e-4) << w;
  }
}

TEST(WaveInput, SteepWaveIsCutAndReportedOnce) {
  test::SetUpModel f(station_coast(3, {{1, 8.0f, "12.0 5.0 0\n", 0}}));  // PRWARN: F
  ASSERT_FALSE(call(f, WAVIN).stopped);
  EXPECT_NEAR(f.m.xrw.HRF(2), 5.538f, 1e-3);  // 0.142 * 1.56 * 25
  EXPECT_EQ(f.m.osw.ISTEEPW, isteepw::FIRST);
  f.m.io.print.close();
  const std::string prt = f.dir.read("run.prt");
  EXPECT_NE(prt.find(" WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS.\n"), std::string::npos);
  EXPECT_EQ(prt.find("WAVE STEEPNESS", prt.find("WAVE STEEPNESS") + 1), std::string::npos);
}

TEST(WaveInput, DatedRecordsSkipToStartAndStopAtTheEnd) {
  test::Coast c = station_coast(
      3, {{1, 8.0f, "20000101 0 1 6 0\n20000102 0 2 6 0\n20000102 300 3 6 0\n", 3}});
  c.simdats = "20000102";
  c.simdate = "20000103";
  test::SetUpModel f(c);
  ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
  ASSERT_FALSE(call(f, WAVIN).stopped);
  EXPECT_FLOAT_EQ(f.m.xrw.HRF(1), 2.0f);
  ASSERT_FALSE(call(f, WAVIN).stopped);
  EXPECT_FLOAT_EQ(f.m.xrw.HRF(1), 3.0f);
  const test::Outcome end = call(f, WAVIN);
  EXPECT_TRUE(end.stopped);
  EXPECT_NE(end.error.find("End of wave file reached: "), std::string::npos);
  EXPECT_NE(end.error.find("w1.dat"), std::string::npos);
}

TEST(WaveInput, WaveIntervalFromTheFirstTwoRecords) {
  struct Case {
    const char* records;
    float dtwave;
    const char* error;
  };
  const Case cases[] = {
      {"20000105 2300 1 6 0\n20000105 2400 1 6 0\n", 1.0f, ""},
      {"20000105 2300 1 6 0\n20000106 0 1 6 0\n", 1.0f, ""},  // across midnight
      {"20000131 2300 1 6 0\n20000201 0 1 6 0\n", 0.0f, "ERROR: ERROR. Wave time step exceeds one month."},
      {"19991231 2300 1 6 0\n20000101 0 1 6 0\n", 0.0f, "ERROR: ERROR. Wave time step exceeds one year."},
      {"20000105 2300 1 6 0\n20000105 100 1 6 0\n", -22.0f, ""},
      {"20000105 0 1 6 0\n", 0.0f, "ERROR: At least two dated wave records are needed for the wave interval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    const int n = std::string(c.records).find('\n') + 1 == std::string(c.records).size() ? 1 : 2;
    test::SetUpModel f(station_coast(3, {{1, 8.0f, c.records, n}}), test::Through::Input);
    ASSERT_FALSE(f.outcome.stopped) << f.outcome.error;
    const test::Outcome o = call(f, read_wave_record_dates);
    EXPECT_EQ(o.error, c.error);
    if (!o.stopped) {
      EXPECT_FLOAT_EQ(f.m.cfg.DTWAVE, c.dtwave);
    }
  }
}

TEST(WaveInput, TimeStepChecksAndStartRecord) {
  test::SetUpModel f(station_coast(3, {{1, 8.0f, "1 6 0\n", 0}}), test::Through::Input);
  f.m.cfg.DTWAVE = 3.0f;
  f.m.cfg.DT = 2.0f;
  EXPECT_EQ(call(f, check_wave_time_step).error,
            "ERROR: ERROR. Wave time step not a multiple of simulation time step");
  f.m.cfg.DT = 6.0f;
  EXPECT_EQ(call(f, check_wave_time_step).error,
            "ERROR: ERROR. Simulation time step greater than wave time step");
  f.m.cfg.DT = 1.5f;
  EXPECT_FALSE(call(f, check_wave_time_step).stopped);

  // The run starts at the first record of the start date's month and day.
  f.m.cfg.SIMDATS = 20050315;
  f.m.cfg.NWAVREC = 4;
  f.m.osw.YMD1.resize(4);
  const int dates[] = {19900101, 19900314, 19900315, 19910315};
  for (int k = 1; k <= 4; ++k) f.m.osw.YMD1(k) = dates[k - 1];
  find_start_wave_record(f.m);
  EXPECT_EQ(f.m.cfg.IWAVEVT, 3);
}

TEST(WaveInput, RegionalContourOrientationSmoothing) {
  test::SetUpModel f(station_coast(6, {{1, 8.0f, "1 6 0\n", 0}}), test::Through::Input);
  // Contour slopes of 0.1, 0.1, 0.3, 0.3, 0.5 between cells of 10 m; cell 1
  // takes the slope toward cell 2.
  const float yreg[] = {0, 1, 2, 5, 8, 13};
  for (int i = 1; i <= 6; ++i) f.m.cfg.YREG(i) = yreg[i - 1];
  f.m.cfg.IWAVREGSMOOTH = 4;
  regional_contour_orientation(f.m);
  const A2Xrw& x = f.m.xrw;
  EXPECT_NEAR(x.YREGANGS(1), std::atan(0.1f), 1e-6);
  EXPECT_NEAR(x.YREGANGS(4), std::atan(0.3f), 1e-6);
  const float window = (3 * std::atan(0.1f) + std::atan(0.3f)) / 4;
  EXPECT_NEAR(x.YREGANG(1), window, 1e-6);
  EXPECT_NEAR(x.YREGANG(4), window, 1e-6);
  EXPECT_NEAR(x.YREGANG(5), std::atan(0.3f), 1e-6);  // after the last full window
  EXPECT_NEAR(x.YREGANG(6), std::atan(0.5f), 1e-6);
  EXPECT_FLOAT_EQ(x.YREGANG(7), x.YREGANG(6));
  f.m.cfg.WAVREGANG = wavregang::WHOLE_GRID;
  regional_contour_orientation(f.m);
  EXPECT_NEAR(x.YREGANG(6), x.YREGANG(1), 1e-7);
}

}  // namespace
}  // namespace shoalix
