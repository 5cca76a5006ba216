#include "driver/adaptive_dt.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "driver/calendar.hpp"
#include "case_builder.hpp"

namespace shoalix {
namespace {

// Ten cells of 10 m with an active height of 10 m, four weeks of three-hour
// steps from 1 January 2001 with the adaptive time step on, set up by the
// program and in its first step. Only the first term of the stability
// parameter acts (K2 0, so KAP2N = 0), and the tests give the transport
// coefficient KAP1N 0.01 and the group velocity 4 m/s, so that
// STAB1 = 7.2 KAP1N H^2 Cg DT has round values.
struct StormFixture : test::SetUpModel {
  explicit StormFixture(double dtmin = 0.0001) : SetUpModel(storm_coast(dtmin)) {
    begin_step(m);
    for (int i = 1; i <= 11; ++i) {
      m.cfg.KAP1N(i) = 0.01f;
      m.oth.CGTOT(i) = 4.0f;
    }
  }
  static test::Coast storm_coast(double dtmin) {
    test::Coast c;
    c.nx = 10;
    c.dx = 10.0f;
    c.dt = 3.0f;
    c.dtsave = 24.0f;
    c.simdats = "20010101";
    c.simdate = "20010129";
    c.extra = "DTADAPT: 1\nDTMIN: " + std::to_string(dtmin) +
              "\nDTMAX: 3\nNSTABDTMIN: 28\n";
    return c;
  }
  void waves(float h) {
    for (int i = 1; i <= 11; ++i) m.oth.HBTOT(i) = h;
  }
};

TEST(AdaptiveTimeStep, HalvesInAStormAndDoublesAfterTheQuietThreshold) {
  StormFixture f;
  A2Cfg& c = f.m.cfg;
  f.waves(1.0f);  // STAB1 = 0.288 DT: 0.864 at 3 h, 0.432 at 1.5 h
  stability_and_adaptive_dt(f.m);
  EXPECT_FLOAT_EQ(c.DT, 1.5f);
  // The step now ends after an hour and a half, and everything that
  // depends on DT follows.
  EXPECT_EQ(f.m.oth.ELAPSED, ticks_of_hours(1.5));
  EXPECT_FLOAT_EQ(c.STPDAY, 16.0f);
  EXPECT_EQ(c.NTS, 28 * 16);         // the run still ends on its end date
  EXPECT_EQ(c.NSAVE, 16);
  EXPECT_EQ(c.NWSTEP, 2);
  EXPECT_FLOAT_EQ(f.m.adapt.QUIETSTEPS, 28.0f * 16.0f);
  // The console has one line for the change; the print file the blocks.
  EXPECT_NE(f.console_text().find(" DT 3.0 h -> 1.5 h on "), std::string::npos);
  EXPECT_EQ(f.console_text().find("Solution is unstable"), std::string::npos);
  EXPECT_EQ(f.m.adapt.NDTDOWN, 1);
  f.m.io.print.flush();
  EXPECT_NE(f.dir.read("run.prt").find("..................................NEW DT =  1.5"),
            std::string::npos);

  // Calm: the step doubles back after more than 28 days of quiet steps.
  f.waves(0.0f);
  int steps = 0;
  while (c.DT < 3.0f && steps < 1000) {
    stability_and_adaptive_dt(f.m);
    ++steps;
  }
  EXPECT_EQ(steps, 28 * 16 + 1);
  EXPECT_FLOAT_EQ(c.DT, 3.0f);
  EXPECT_EQ(c.NTS, 28 * 8);
  // Never above DTMAX.
  for (int k = 0; k < 1000; ++k) stability_and_adaptive_dt(f.m);
  EXPECT_FLOAT_EQ(c.DT, 3.0f);
}

TEST(AdaptiveTimeStep, ReductionEndsAtDtMinAndItsRepeatsAreCounted) {
  StormFixture f(1.0);
  f.waves(10.0f);  // unstable at every step length down to 1 h
  stability_and_adaptive_dt(f.m);
  EXPECT_FLOAT_EQ(f.m.cfg.DT, 1.0f);
  // Five more unstable steps at DTMIN: three written in full, two counted.
  for (int k = 0; k < 5; ++k) stability_and_adaptive_dt(f.m);
  EXPECT_FLOAT_EQ(f.m.cfg.DT, 1.0f);
  EXPECT_EQ(f.m.adapt.NREPEATHIDDEN, 2);
  write_repeat_count(f.m);
  const std::string console = f.console_text();
  // One change of the step, one console line; the steps at DTMIN change
  // nothing and warn on the console, three times in full.
  EXPECT_EQ(test::count_of(console, " h -> "), 1);
  EXPECT_EQ(test::count_of(console, " DT 3.0 h -> 1.0 h on "), 1);
  EXPECT_EQ(test::count_of(console, " WARNING!  Solution is unstable.\n"), 3);
  f.m.io.print.flush();
  EXPECT_EQ(test::count_of(f.dir.read("run.prt"), "NEW DT ="), 4);
  EXPECT_NE(console.find(" WARNING. THE SOLUTION STAYED UNSTABLE AT DTMIN: 2 FURTHER INSTABILITY "
                         "WARNINGS WERE COUNTED, NOT WRITTEN."),
            std::string::npos);
}

TEST(AdaptiveTimeStep, WithoutAdaptationAnInstabilityIsOnlyReported) {
  for (const bool prwarn : {false, true}) {
    StormFixture f;
    f.m.adapt.DTADAPT = 0;
    f.m.cfg.PRWARN = prwarn;
    f.waves(0.5f);  // stable: 0.216
    stability_and_adaptive_dt(f.m);
    f.waves(2.0f);  // unstable: 3.456
    stability_and_adaptive_dt(f.m);
    stability_and_adaptive_dt(f.m);
    EXPECT_FLOAT_EQ(f.m.cfg.DT, 3.0f);
    f.m.io.print.close();
    EXPECT_EQ(test::count_of(f.console_text(), " WARNING!  Solution is unstable.\n"), 2);
    // The detailed report goes to the print file the first time, or every
    // time when warnings are wanted.
    EXPECT_EQ(test::count_of(f.dir.read("run.prt"), "  WARNING!  CALCULATION SCHEME UNSTABLE.\n"),
              prwarn ? 2 : 1);
    // Once, on the console and in the print file, the note that the
    // results will oscillate, with the step that makes the parameter of
    // that step 0.5: 3 h * 0.5 / 3.456.
    const std::string note = " NOTE. With the fixed time step DT of 3.0 h the results will oscillate.\n";
    const std::string console = f.console_text();
    EXPECT_EQ(test::count_of(console, note), 1);
    EXPECT_EQ(test::count_of(f.dir.read("run.prt"), note), 1);
    const auto at = console.find("a DT of at most");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(console.substr(at + 15)), 3.0 * 0.5 / 3.456, 1e-5);
  }
}

}  // namespace
}  // namespace shoalix
