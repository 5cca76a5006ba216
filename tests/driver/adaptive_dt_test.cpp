#include "driver/adaptive_dt.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "driver/calendar.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

// Ten cells of 10 m with an active height of 10 m; only the first term of
// the stability parameter acts (KAP2N = 0): STAB1 = 7.2 KAP1N H^2 Cg DT.
struct StormFixture {
  std::ostringstream console;
  std::unique_ptr<Model> m = std::make_unique<Model>(console);
  test::TempDir dir;

  // Four weeks of three-hour steps from 1 January 2001, in the first step.
  StormFixture(double dtmin = 0.0001) {
    A2Cfg& c = m->cfg;
    c.NX = 10;
    c.DT = 3.0f;
    c.SIMDATS = 20010101;
    c.NDAYS = 28;
    c.YDFAC = 1.0f;
    c.LENFAC = 1.0f;
    c.DTSAVE = 24.0f;
    c.DTWAVE = 3.0f;
    for (int i = 1; i <= 11; ++i) {
      c.DX(i) = 10.0f;
      c.DCLOS(i) = 8.0f;
      c.ABH(i) = 2.0f;
      c.KAP1N(i) = 0.01f;
      c.KAP2N(i) = 0.0f;
      m->oth.CGTOT(i) = 4.0f;
    }
    TimeStepControl& a = m->adapt;
    a.DTADAPT = 1;
    a.DTMIN = dtmin;
    a.DTMAX = 3.0f;
    a.NSTABDTMIN = 28.0f;
    start_clock(*m);
    begin_step(*m);
    m->io.print.open(dir.file("run.prt"));
  }
  void waves(float h) {
    for (int i = 1; i <= 11; ++i) m->oth.HBTOT(i) = h;
  }
};

TEST(AdaptiveTimeStep, HalvesInAStormAndDoublesAfterTheQuietThreshold) {
  StormFixture f;
  A2Cfg& c = f.m->cfg;
  f.waves(1.0f);  // STAB1 = 0.288 DT: 0.864 at 3 h, 0.432 at 1.5 h
  stability_and_adaptive_dt(*f.m);
  EXPECT_FLOAT_EQ(c.DT, 1.5f);
  // The step now ends after an hour and a half, and everything that
  // depends on DT follows.
  EXPECT_EQ(f.m->oth.ELAPSED, ticks_of_hours(1.5));
  EXPECT_FLOAT_EQ(c.STPDAY, 16.0f);
  EXPECT_EQ(c.NTS, 28 * 16);         // the run still ends on its end date
  EXPECT_EQ(c.NSAVE, 16);
  EXPECT_EQ(c.NWSTEP, 2);
  EXPECT_FLOAT_EQ(f.m->adapt.QUIETSTEPS, 28.0f * 16.0f);
  EXPECT_NE(f.console.str().find("WARNING!  Solution is unstable."), std::string::npos);
  EXPECT_NE(f.console.str().find("..................................NEW DT =  1.5"), std::string::npos);

  // Calm: the step doubles back after more than 28 days of quiet steps.
  f.waves(0.0f);
  int steps = 0;
  while (c.DT < 3.0f && steps < 1000) {
    stability_and_adaptive_dt(*f.m);
    ++steps;
  }
  EXPECT_EQ(steps, 28 * 16 + 1);
  EXPECT_FLOAT_EQ(c.DT, 3.0f);
  EXPECT_EQ(c.NTS, 28 * 8);
  // Never above DTMAX.
  for (int k = 0; k < 1000; ++k) stability_and_adaptive_dt(*f.m);
  EXPECT_FLOAT_EQ(c.DT, 3.0f);
}

TEST(AdaptiveTimeStep, ReductionEndsAtDtMinAndItsRepeatsAreCounted) {
  StormFixture f(1.0);
  f.waves(10.0f);  // unstable at every step length down to 1 h
  stability_and_adaptive_dt(*f.m);
  EXPECT_FLOAT_EQ(f.m->cfg.DT, 1.0f);
  // Five more unstable steps at DTMIN: three written in full, two counted.
  for (int k = 0; k < 5; ++k) stability_and_adaptive_dt(*f.m);
  EXPECT_FLOAT_EQ(f.m->cfg.DT, 1.0f);
  EXPECT_EQ(f.m->adapt.NREPEATHIDDEN, 2);
  write_repeat_count(*f.m);
  const std::string console = f.console.str();
  EXPECT_EQ(test::count_of(console, "NEW DT ="), 4);
  EXPECT_NE(console.find(" WARNING. THE SOLUTION STAYED UNSTABLE AT DTMIN: 2 FURTHER INSTABILITY "
                         "WARNINGS WERE COUNTED, NOT WRITTEN."),
            std::string::npos);
}

TEST(AdaptiveTimeStep, WithoutAdaptationAnInstabilityIsOnlyReported) {
  for (const bool prwarn : {false, true}) {
    StormFixture f;
    f.m->adapt.DTADAPT = 0;
    f.m->cfg.PRWARN = prwarn;
    f.waves(0.5f);  // stable: 0.216
    stability_and_adaptive_dt(*f.m);
    f.waves(2.0f);  // unstable: 3.456
    stability_and_adaptive_dt(*f.m);
    stability_and_adaptive_dt(*f.m);
    EXPECT_FLOAT_EQ(f.m->cfg.DT, 3.0f);
    f.m->io.print.close();
    EXPECT_EQ(test::count_of(f.console.str(), " WARNING!  Solution is unstable.\n"), 2);
    // The detailed report goes to the print file the first time, or every
    // time when warnings are wanted.
    EXPECT_EQ(test::count_of(f.dir.read("run.prt"), "  WARNING!  CALCULATION SCHEME UNSTABLE.\n"),
              prwarn ? 2 : 1);
  }
}

}  // namespace
}  // namespace shoalix
