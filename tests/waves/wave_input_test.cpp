#include "waves/wave_input.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.hpp"

namespace shoalix {
namespace {

using test::TempDir;

// A model of nx cells of 10 m with stations at the given cells, each reading
// its own wave file.
struct WaveFixture {
  std::ostringstream console;
  std::unique_ptr<Model> m = std::make_unique<Model>(console);
  TempDir dir;

  void grid(int nx) {
    A2Cfg& c = m->cfg;
    c.NX = nx;
    c.PI = 3.141593f;
    c.LENFAC = 1.0f;
    c.WAVFAC = 1.0f;
    c.DT = 1.0f;
    for (int i = 1; i <= nx + 1; ++i) {
      c.DX(i) = 10.0f;
      c.XCOORD(i) = 10.0f * static_cast<float>(i);
      m->xrw.HCNGF(i) = 1.0f;
      m->xrw.ZCNGF(i) = 1.0f;
    }
    m->io.print.open(dir.file("run.prt"));
  }
  void station(int cell, float depth, const std::string& records, int nwavrec) {
    const int n = ++m->cfg.NUMWAVES;
    m->xrw.IWBND(n) = cell;
    m->xrw.WMDEP(n) = depth;
    m->cfg.NWAVREC = nwavrec;
    m->io.wave.emplace_back();
    m->io.wave.back().open(dir.write("w" + std::to_string(n) + ".dat", records));
  }
  test::Outcome call(void (*f)(Model&)) { return test::capture(*m, console, f); }
};

TEST(WaveInput, InterpolatesBetweenStationsAndScreensRecords) {
  WaveFixture f;
  f.grid(40);
  f.station(10, 8.0f, "1.0 6.0 10.0\n", 0);
  f.station(30, 12.0f, "3.0 8.0 -10.0\n", 0);
  ASSERT_FALSE(f.call(WAVIN).stopped);
  const A2Xrw& x = f.m->xrw;
  EXPECT_FLOAT_EQ(x.HRF(5), 1.0f);    // before the first station: its values
  EXPECT_FLOAT_EQ(x.HRF(20), 2.0f);   // halfway between the stations
  EXPECT_FLOAT_EQ(x.TRF(20), 7.0f);
  EXPECT_FLOAT_EQ(x.DRF(20), 10.0f);
  EXPECT_NEAR(x.ZRF(20), 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(x.HRF(41), 3.0f);   // after the last station: its values
  EXPECT_FLOAT_EQ(f.m->osw.HOFF, 3.0f);  // the step's wave is that of wall NX+1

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
    WaveFixture g;
    g.grid(5);
    g.station(1, 8.0f, c.record, 0);
    ASSERT_FALSE(g.call(WAVIN).stopped);
    EXPECT_FLOAT_EQ(g.m->xrw.HRF(3), c.h) << c.record;
    EXPECT_FLOAT_EQ(g.m->xrw.TRF(3), c.t) << c.record;
    EXPECT_EQ(g.m->osw.NANGOUT, c.nangout) << c.record;
  }
}

TEST(WaveInput, SteepWaveIsCutAndReportedOnce) {
  WaveFixture f;
  f.grid(3);
  f.m->cfg.PRWARN = false;
  f.station(1, 8.0f, "12.0 5.0 0\n", 0);
  ASSERT_FALSE(f.call(WAVIN).stopped);
  EXPECT_NEAR(f.m->xrw.HRF(2), 5.538f, 1e-3);  // 0.142 * 1.56 * 25
  EXPECT_EQ(f.m->osw.ISTEEPW, 1);
  f.m->io.print.close();
  const std::string prt = f.dir.read("run.prt");
  EXPECT_NE(prt.find(" WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS.\n"), std::string::npos);
  EXPECT_EQ(prt.find("WAVE STEEPNESS", prt.find("WAVE STEEPNESS") + 1), std::string::npos);
}

TEST(WaveInput, DatedRecordsSkipToStartAndStopAtTheEnd) {
  WaveFixture f;
  f.grid(3);
  f.m->cfg.SIMDATS = 20000102;
  f.station(1, 8.0f, "20000101 0 1 6 0\n20000102 0 2 6 0\n20000102 300 3 6 0\n", 3);
  ASSERT_FALSE(f.call(WAVIN).stopped);
  EXPECT_FLOAT_EQ(f.m->xrw.HRF(1), 2.0f);
  ASSERT_FALSE(f.call(WAVIN).stopped);
  EXPECT_FLOAT_EQ(f.m->xrw.HRF(1), 3.0f);
  const test::Outcome end = f.call(WAVIN);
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
    WaveFixture f;
    f.grid(3);
    const int n = std::string(c.records).find('\n') + 1 == std::string(c.records).size() ? 1 : 2;
    f.station(1, 8.0f, c.records, n);
    const test::Outcome o = f.call(read_wave_record_dates);
    EXPECT_EQ(o.error, c.error);
    if (!o.stopped) {
      EXPECT_FLOAT_EQ(f.m->cfg.DTWAVE, c.dtwave);
    }
  }
}

TEST(WaveInput, TimeStepChecksAndStartRecord) {
  WaveFixture f;
  f.grid(3);
  f.m->cfg.DTWAVE = 3.0f;
  f.m->cfg.DT = 2.0f;
  EXPECT_EQ(f.call(check_wave_time_step).error,
            "ERROR: ERROR. Wave time step not a multiple of simulation time step");
  f.m->cfg.DT = 6.0f;
  EXPECT_EQ(f.call(check_wave_time_step).error,
            "ERROR: ERROR. Simulation time step greater than wave time step");
  f.m->cfg.DT = 1.5f;
  EXPECT_FALSE(f.call(check_wave_time_step).stopped);

  // The run starts at the first record of the start date's month and day.
  f.m->cfg.SIMDATS = 20050315;
  f.m->cfg.NWAVREC = 4;
  f.m->osw.YMD1.resize(4);
  const int dates[] = {19900101, 19900314, 19900315, 19910315};
  for (int k = 1; k <= 4; ++k) f.m->osw.YMD1(k) = dates[k - 1];
  find_start_wave_record(*f.m);
  EXPECT_EQ(f.m->cfg.IWAVEVT, 3);
}

TEST(WaveInput, RegionalContourOrientationSmoothing) {
  WaveFixture f;
  f.grid(6);
  // Contour slopes of 0.1, 0.1, 0.3, 0.3, 0.5 between cells of 10 m; cell 1
  // takes the slope toward cell 2.
  const float yreg[] = {0, 1, 2, 5, 8, 13};
  for (int i = 1; i <= 6; ++i) f.m->cfg.YREG(i) = yreg[i - 1];
  f.m->cfg.IWAVREGSMOOTH = 4;
  regional_contour_orientation(*f.m);
  const A2Xrw& x = f.m->xrw;
  EXPECT_NEAR(x.YREGANGS(1), std::atan(0.1f), 1e-6);
  EXPECT_NEAR(x.YREGANGS(4), std::atan(0.3f), 1e-6);
  const float window = (3 * std::atan(0.1f) + std::atan(0.3f)) / 4;
  EXPECT_NEAR(x.YREGANG(1), window, 1e-6);
  EXPECT_NEAR(x.YREGANG(4), window, 1e-6);
  EXPECT_NEAR(x.YREGANG(5), std::atan(0.3f), 1e-6);  // after the last full window
  EXPECT_NEAR(x.YREGANG(6), std::atan(0.5f), 1e-6);
  EXPECT_FLOAT_EQ(x.YREGANG(7), x.YREGANG(6));
  f.m->cfg.WAVREGANG = 1;
  regional_contour_orientation(*f.m);
  EXPECT_NEAR(x.YREGANG(6), x.YREGANG(1), 1e-7);
}

}  // namespace
}  // namespace shoalix
