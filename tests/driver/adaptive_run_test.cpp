// Whole runs with the adaptive time step: the time simulated is the sum of
// the steps taken, the run ends on its end date whatever the step does, the
// wave statistics are time means, and a case that no step can stabilise
// stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/run.hpp"
#include "model/model.hpp"
#include "model/record_sink.hpp"
#include "test_support.hpp"
#include "waves/brk.hpp"
#include "waves/disp.hpp"

namespace shoalix {
namespace {

using test::Coast;
using test::count_of;
using test::lines_of;
using test::Result;
using test::run_case;
using test::TempDir;

using test::three_hourly;

// Ten cells of 40 m on a straight beach under normally incident waves: a
// 3 m wave is unstable at three-hour steps, a 0.3 m wave is not.
Coast small_cells() {
  Coast c;
  c.nx = 10;
  c.dx = 40.0f;
  c.dt = 3.0f;
  c.simdats = "20010101";
  c.straight_offshore_contour = true;
  return c;
}

// Two days of three-hourly records of height(k) on the small cells, with
// the adaptive time step and the further keys given; one record a day.
template <class F>
Coast two_adaptive_days(F height, const char* extra) {
  Coast c = small_cells();
  c.simdate = "20010103";
  c.dtsave = 24.0f;
  c.dated_waves = three_hourly(16, height);
  c.extra = std::string("DTADAPT: 1\n") + extra;
  return c;
}

std::vector<std::string> record_dates(const TempDir& d) {
  std::vector<std::string> dates;
  const auto lines = lines_of(d.read("run.slo"));
  for (std::size_t k = 1; k < lines.size(); ++k) dates.push_back(lines[k].substr(0, 8));
  return dates;
}

// A storm from the second step on: the step is halved there. The day still
// lasts 24 hours, every six-hour record is written, and the wave records are
// read at their times (eight in the day).
TEST(AdaptiveRun, HalvingKeepsTheTimeTheRecordsAndTheWaveSchedule) {
  TempDir d;
  Coast c = small_cells();
  c.simdate = "20010102";
  c.dtsave = 6.0f;
  c.dated_waves = three_hourly(9, [](int k) { return k == 0 ? 0.3 : 3.0; });
  c.extra = "DTADAPT: 1\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;
  EXPECT_LT(m.cfg.DT, 3.0f);
  EXPECT_EQ(m.oth.ELAPSED, kTicksPerDay);
  EXPECT_EQ(m.cfg.IT, m.cfg.NTS);
  EXPECT_EQ(record_dates(d),
            (std::vector<std::string>{"20010101", "20010101", "20010101", "20010101", "20010102"}));
  EXPECT_EQ(m.cfg.IWAVEVT, 9);  // records 1 to 8 read, record 9 next
}

// A storm of half a day, then calm: the console shows one line for each
// change of the step and their count at the end, the print file the full
// blocks; no boxed notice and no instability warning reach the console.
TEST(AdaptiveRun, EachChangeOfTheStepIsOneConsoleLine) {
  TempDir d;
  const Result r = run_case(
      d, two_adaptive_days([](int k) { return k < 4 ? 3.0 : 0.3; }, "NSTABDTMIN: 0.25\n"));
  ASSERT_EQ(r.status, 0) << r.console;
  const TimeStepControl& a = r.model->adapt;
  ASSERT_GE(a.NDTDOWN, 1);
  ASSERT_GE(a.NDTUP, 1);
  const int changes = a.NDTDOWN + a.NDTUP;
  int lines = 0;
  for (const std::string& l : lines_of(r.console))
    if (l.rfind(" DT ", 0) == 0 && l.find(" h -> ") != std::string::npos) ++lines;
  EXPECT_EQ(lines, changes);
  EXPECT_NE(r.console.find(" DT 3.0 h -> "), std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" DT changed " + std::to_string(changes) + " times (" +
                           std::to_string(a.NDTDOWN) + " reductions, " +
                           std::to_string(a.NDTUP) +
                           " increases); the print file describes each.\n"),
            std::string::npos);
  EXPECT_EQ(r.console.find("Commence adaptive"), std::string::npos);
  EXPECT_EQ(r.console.find("NOTICE"), std::string::npos);
  EXPECT_EQ(r.console.find("NEW DT"), std::string::npos);
  EXPECT_EQ(r.console.find("Solution is unstable"), std::string::npos);
  const std::string prt = d.read("run.prt");
  EXPECT_EQ(count_of(prt, "(DT) reduction"), a.NDTDOWN);
  EXPECT_EQ(count_of(prt, "(DT) increase"), a.NDTUP);
}

// A wave file that just covers the day. Quiet steps ask for a doubling on
// the last step (it would pass the end of the run and is not taken), or
// two steps before the end (the doubled step is taken and the last step is
// shortened to end on the end date). Every record is read once, none past
// the end of the file.
TEST(AdaptiveRun, DoublingNeverPassesTheEndOfTheRun) {
  struct Case {
    const char* quiet_days;
    int steps;
  };
  const Case cases[] = {
      {"0.875", 8},  // seven quiet steps: a doubling is due in step 8
      {"0.625", 7},  // five quiet steps: step 6 is six hours long, step 7 three
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.quiet_days);
    TempDir d;
    Coast c = small_cells();
    c.simdate = "20010102";
    c.dtsave = 24.0f;
    c.dated_waves = three_hourly(8, [](int) { return 0.3; });
    c.extra = std::string("DTADAPT: 1\nDTMAX: 6\nNSTABDTMIN: ") + k.quiet_days + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const Model& m = *r.model;
    EXPECT_EQ(m.cfg.IT, k.steps);
    EXPECT_EQ(m.oth.ELAPSED, kTicksPerDay);
    EXPECT_EQ(record_dates(d), (std::vector<std::string>{"20010101", "20010102"}));
    const std::string prt = d.read("run.prt");
    // The eighth record is the last counted and the last read.
    EXPECT_EQ(count_of(prt, "READ ON PAST"), 0);
    EXPECT_EQ(count_of(prt, "(DT) increase"), k.steps == 8 ? 0 : 1);
    EXPECT_NE(prt.find(" OUTPUT LAST TIMESTEP NO.       " + std::to_string(k.steps) +
                       " DATE IS 20010102"),
              std::string::npos);
  }
}

// The times of the shoreline records of a run.
class RecordTimes : public RecordSink {
 public:
  void record(const RecordView& r) override {
    if (r.kind == RecordKind::Shoreline) times.push_back(r.time);
  }
  std::vector<Ticks> times;
};

// Quiet waves double the step from 3 to 6 hours in the second step, which
// ends at 9 h: the 6-hour steps from there on would pass the record times
// of every twelve hours by 3 h. A step that would pass one ends on it instead, and
// the step after it is 6 hours again: every record holds the state at its
// own time, and the doubling costs nothing but the shortened steps.
TEST(AdaptiveRun, EveryRecordStandsOnItsTime) {
  TempDir d;
  Coast c = small_cells();
  c.simdate = "20010103";
  c.dtsave = 12.0f;
  c.dated_waves = three_hourly(16, [](int) { return 0.3; });
  c.extra = "DTADAPT: 1\nDTMAX: 6\nNSTABDTMIN: 0.125\n";
  RecordTimes sink;
  RunRequest request;
  request.config_path = write_case(d, c);
  request.write_files = false;
  request.sink = &sink;
  std::ostringstream console;
  auto m = std::make_unique<Model>(console);
  std::string error;
  ASSERT_EQ(run(*m, request, error), 0) << console.str();
  ASSERT_EQ(m->adapt.NDTUP, 1) << console.str();
  std::vector<Ticks> expected;
  for (int k = 0; k <= 4; ++k) expected.push_back(k * 12 * kTicksPerHour);
  EXPECT_EQ(sink.times, expected);
  // Steps of 3 and 6 h to 9 h, 3 h to the record at 12 h, then six of 6 h;
  // the step set stays 6 h.
  EXPECT_EQ(m->cfg.IT, 2 + 1 + 6);
  EXPECT_EQ(m->oth.DTSETTICKS, 6 * kTicksPerHour);
}

// A calm day, then a storm day at halved steps. The mean breaking height
// of the report is the time mean of the two breaking heights, not the sum
// of the steps over the step count at the final step.
TEST(AdaptiveRun, WaveStatisticsAreTimeMeans) {
  TempDir d;
  const Result r = run_case(d, two_adaptive_days([](int k) { return k < 8 ? 0.3 : 3.0; }, ""));
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;
  ASSERT_LT(m.cfg.DT, 3.0f);  // the storm was run at shorter steps
  EXPECT_EQ(m.oth.ELAPSED, 2 * kTicksPerDay);

  const DispResult ref = DISP(8.0f, 10.0f);
  auto breaking = [&](float h) { return BREAK(ref.K, h, 8.0f, 0.0f, ref.N, 0.0f, 0.78f).HB; };
  const double mean = (breaking(0.3f) + breaking(3.0f)) / 2.0;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) EXPECT_NEAR(m.oth.HSUM(i), mean, 1e-5 * mean) << "wall " << i;
  char line[16];
  std::snprintf(line, sizeof line, "%7.2f", mean);
  const auto prt = lines_of(d.read("run.prt"));
  for (std::size_t k = 0; k + 1 < prt.size(); ++k) {
    if (prt[k] == " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M).") {
      EXPECT_EQ(prt[k + 1].substr(0, 7), line);
    }
  }
}

// Absurd transport coefficients: no step down to DTMIN is stable. After a
// day at DTMIN the run stops, naming the date and the parameter; the
// warnings of the steps at DTMIN are written three times and then counted.
TEST(AdaptiveRun, SolutionUnstableAtDtMinForADayStops) {
  TempDir d;
  Coast c = small_cells();
  c.simdate = "20010201";
  c.wave_height = 1.2;
  c.extra = "DTADAPT: 1\nDTMIN: 0.01\nK1: 20000229\n";
  const Result r = run_case(d, c);
  EXPECT_EQ(r.status, 1);
  const auto console = lines_of(r.console);
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(trimmed(console.back()), "ERROR: ERROR. Solution unstable at the smallest time step DTMIN");
  const std::string prt = d.read("run.prt");
  EXPECT_NE(prt.find("  ERROR. SOLUTION STILL UNSTABLE AFTER ONE DAY AT THE SMALLEST TIME STEP.\n"
                     "  DATE IS 20010102 STABILITY PARAMETER ="),
            std::string::npos);
  // Step 1 is cut to DTMIN (0.01 h): 2400 steps make the day, 2399 of them
  // begin at DTMIN.
  EXPECT_EQ(count_of(prt, "NEW DT ="), 4);
  EXPECT_NE(prt.find(" WARNING. THE SOLUTION STAYED UNSTABLE AT DTMIN: 2396 FURTHER INSTABILITY "
                     "WARNINGS WERE COUNTED, NOT WRITTEN."),
            std::string::npos);
  EXPECT_EQ(r.model->cfg.IT, 2400);
}

}  // namespace
}  // namespace shoalix
