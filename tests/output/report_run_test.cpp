// What an engineer finds after a whole run: the column files and their
// record schedule, the reports of the print file, and a run through a storm
// with the adaptive time step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "case_builder.hpp"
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

using Lines = std::vector<std::string>;

// Index of the first line at or after `from` that begins with `start`, or -1.
int line_starting(const Lines& lines, const std::string& start, int from = 0) {
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
  return -1;
}

// Ten half-day steps over five days (1 to 6 January 2001) on a small
// irregular coast under an oblique wave.
Coast ten_steps(int nx = 3) {
  Coast c;
  c.nx = nx;
  c.dx = 50.0f;
  c.dt = 12.0f;
  c.simdats = "20010101";
  c.simdate = "20010106";
  c.wave_angle = 10.0;
  c.shoreline = [](int i) { return 100.0 + 3.0 * (i % 3); };
  return c;
}

TEST(ColumnFilesRun, RecordScheduleLengthsAndNames) {
  TempDir d;
  Coast c = ten_steps();
  c.dtsave = 48.0f;  // every fourth step
  // Files are named after the print file up to its first point.
  c.extra = "PRFILE: " + d.file("beach.v2.prt") + "\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  ASSERT_EQ(r.model->cfg.NTS, 10);
  ASSERT_EQ(r.model->cfg.NSAVE, 4);

  struct File {
    const char* extension;
    std::size_t length, records;
  };
  // Snapshots: the initial state in step 1, steps 4 and 8, and after the
  // last step. Transport volumes: the last-step report and the means.
  const File files[] = {{"slo", 50, 4}, {"qtr", 72, 4}, {"off", 50, 4}, {"vcc", 50, 4},
                        {"vcx", 50, 4}, {"mqn", 72, 2}, {"mqr", 72, 2}, {"mql", 72, 2}};
  for (const File& f : files) {
    SCOPED_TRACE(f.extension);
    EXPECT_FALSE(std::filesystem::exists(d.file(std::string("beach.v2.") + f.extension)));
    const Lines lines = lines_of(d.read(std::string("beach.") + f.extension));
    ASSERT_EQ(lines.size(), 1 + f.records);
    for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), f.length) << k;
  }
  // The start date, then the dates at the end of steps 4, 8 and 10
  // (half-day steps from 1 January; the last ends on the end date).
  const Lines slo = lines_of(d.read("beach.slo"));
  EXPECT_EQ(slo[0], "Shoreline Position Output");
  const char* dates[] = {"20010101", "20010103", "20010105", "20010106"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slo[static_cast<std::size_t>(k + 1)].substr(0, 8), dates[k]);
  // The initial record holds the shoreline as read.
  EXPECT_EQ(slo[1], "20010101        103.00        106.00        100.00");
  EXPECT_NE(slo[4], slo[1]);

  // A run that ends on a snapshot time writes no extra record after it.
  TempDir d2;
  c.extra.clear();
  c.dtsave = 60.0f;  // steps 5 and 10
  ASSERT_EQ(run_case(d2, c).status, 0);
  const Lines slo2 = lines_of(d2.read("run.slo"));
  ASSERT_EQ(slo2.size(), 4u);
  EXPECT_EQ(slo2[2].substr(0, 8), "20010103");
  EXPECT_EQ(slo2[3].substr(0, 8), "20010106");
}

TEST(ReportsRun, IntermediateReportAtAPrintDateOrStep) {
  struct Case {
    const char* prdate;
    int step;
    const char* date;  // at the end of the step
  };
  const Case cases[] = {
      {"20010103", 4, "20010103"},  // the first step dated 3 January
      {"7", 7, "20010104"},         // a step number
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prdate);
    TempDir d;
    Coast c = ten_steps();
    c.extra = std::string("PRDATE: ") + k.prdate + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string prt = d.read("run.prt");
    EXPECT_EQ(count_of(prt, " SHORELINE POSITION (M) AFTER "), 1);
    const Lines lines = lines_of(prt);
    const int at = line_starting(lines, "  SHORELINE POSITION (M) AFTER ");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at)],
              "  SHORELINE POSITION (M) AFTER " + std::string(7, ' ') + std::to_string(k.step) +
                  " TIME STEPS. DATE IS " + k.date);
    EXPECT_EQ(lines[static_cast<std::size_t>(at) - 1], "");
    const std::string from = std::string("20010101 TO ") + k.date;
    const Lines sections = {
        " MEAN ANNUALIZED NET TRANSPORT (M3) FROM " + from,
        " MEAN ANNUALIZED TRANSPORT TO THE LEFT (M3) FROM " + from,
        " MEAN ANNUALIZED TRANSPORT TO THE RIGHT (M3) FROM " + from,
        " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ",
        " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ",
        " CALCULATED TOTAL VOLUMETRIC CHANGE = ",
    };
    int previous = at;
    for (const auto& s : sections) {
      const int next = line_starting(lines, s, previous + 1);
      EXPECT_GT(next, previous) << s;
      previous = next;
    }
    // The report also records the transport volumes so far.
    const Lines mqn = lines_of(d.read("run.mqn"));
    ASSERT_EQ(mqn.size(), 4u);
    EXPECT_EQ(mqn[1].substr(0, 8), k.date);
  }
}

TEST(ReportsRun, LastStepPrintDateLeavesItToTheFinalReports) {
  // The last step, by number and by its date.
  for (const char* prdate : {"10", "20010106"}) {
    SCOPED_TRACE(prdate);
    TempDir d;
    Coast c = ten_steps();
    c.extra = std::string("PRDATE: ") + prdate + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string prt = d.read("run.prt");
    EXPECT_EQ(count_of(prt, " SHORELINE POSITION (M) AFTER "), 0);
    EXPECT_EQ(count_of(prt, "SHORELINE POSITION (m)    AFTER "), 1);
    EXPECT_EQ(lines_of(d.read("run.mqn")).size(), 3u);
  }
}

TEST(ReportsRun, EighteenMonthsGiveTwoReportsOfOneYear) {
  TempDir d;
  Coast c;
  c.nx = 3;
  c.dt = 24.0f;
  c.simdats = "20010101";
  c.simdate = "20020701";
  c.wave_angle = 10.0;
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Lines lines = lines_of(d.read("run.prt"));
  Lines headers;
  for (const auto& l : lines)
    if (l.rfind(" SHORELINE POSITION (m)", 0) == 0 || l.rfind(" SHORELINE CHANGE (m)", 0) == 0)
      headers.push_back(l);
  const Lines expected = {
      " SHORELINE POSITION (m)    AFTER   1 YEARS  =     365 TIME STEPS.  DATE IS 20020101",
      " SHORELINE CHANGE (m)    AFTER   1 YEARS  =     365 TIME STEPS.  DATE IS 20020101",
      " SHORELINE POSITION (m)    AFTER   1 YEARS  =     546 TIME STEPS.  DATE IS 20020701",
      " SHORELINE CHANGE (m)    AFTER   1 YEARS  =     546 TIME STEPS.  DATE IS 20020701",
  };
  EXPECT_EQ(headers, expected);
  // The console shows each of them too.
  EXPECT_EQ(count_of(r.console, " CALCULATED   1 YEARS  ="), 2);
}

TEST(ReportsRun, EndOfRunSectionsInOrder) {
  struct Case {
    const char* units;
    Lines sections;
  };
  const Case cases[] = {
      {"(m)",
       {" MEAN NET ANNUAL TRANSPORT (M3/1000) ", " MEAN ANNUAL TRANSPORT TO THE LEFT (M3/1000) ",
        " MEAN ANNUAL TRANSPORT TO THE RIGHT (M3/1000) ",
        " OUTPUT LAST TIMESTEP NO.      10 DATE IS 20010106", " OFFSHORE WAVE DATA INPUT:",
        "   HZ =", " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
        " LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)",
        " CALCULATED FINAL SHORELINE POSITION (M)",
        " CALCULATED SEAWARDMOST SHORELINE POSITION (M)",
        " CALCULATED LANDWARDMOST SHORELINE POSITION (M)",
        " CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION (M)",
        " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ",
        " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ",
        " CALCULATED TOTAL VOLUMETRIC CHANGE = ", " SIGN CONVENTION:  EROSION (-), ACCRETION (+)"}},
      {"(ft)",
       {" MEAN NET ANNUAL TRANSPORT (YARDS3/1000)", " MEAN ANNUAL TRANSPORT TO THE LEFT (YARDS3/1000)",
        " MEAN ANNUAL TRANSPORT TO THE RIGHT (YARDS3/1000)",
        " OUTPUT LAST TIMESTEP NO.      10 DATE IS 20010106", " OFFSHORE WAVE DATA INPUT:",
        "   HZ =", " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
        " LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SE&C)",
        " CALCULATED FINAL SHORELINE POSITION (FT)",
        " CALCULATED SEAWARDMOST SHORELINE POSITION (FT)",
        " CALCULATED LANDWARDMOST SHORELINE POSITION (FT)",
        " CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION (FT)",
        " CALCULATED VOLUME CHANGE (CY PER GRID CELL) ",
        " CALCULATED VOLUME CHANGE (CY PER LINEAR FT) ",
        " CALCULATED TOTAL VOLUMETRIC CHANGE = ", " SIGN CONVENTION:  EROSION (-), ACCRETION (+)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.units);
    TempDir d;
    Coast c = ten_steps();
    c.extra = std::string("GENUNITS: ") + k.units + "\n";
    const Result r = run_case(d, c);
    ASSERT_EQ(r.status, 0) << r.console;
    const Lines lines = lines_of(d.read("run.prt"));
    // The end-of-run report follows the last-step report.
    int previous = line_starting(lines, " OFFSHORE WAVE HEIGHT ");
    ASSERT_GE(previous, 0);
    for (const auto& s : k.sections) {
      const int next = line_starting(lines, s, previous + 1);
      EXPECT_GT(next, previous) << s;
      previous = std::max(previous, next);
    }
    EXPECT_EQ(lines.back(), k.sections.back());
    const std::string& total = lines[lines.size() - 2];
    EXPECT_EQ(total.substr(total.size() - (k.units[1] == 'm' ? 5 : 9)),
              k.units[1] == 'm' ? " (M3)" : " (YARDS3)");
  }
}

// A storm of three days over a coast of small cells, then smaller waves:
// the adaptive time step halves the step in the storm and doubles it back
// after the quiet days asked for.
TEST(AdaptiveTimeStepRun, StepHalvesInTheStormAndRecoversByTheEnd) {
  std::string waves;
  for (int day = 1; day <= 8; ++day) {
    for (int hour = 0; hour < 24; hour += 3) {
      const double h = day <= 3 ? 3.0 : 0.3;
      waves += "200101" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
               (hour < 10 ? " 0" : " ") + std::to_string(hour) + "00 " + std::to_string(h) +
               " 8 10\n";
    }
  }
  TempDir d;
  Coast c;
  c.nx = 10;
  c.dx = 40.0f;
  c.dt = 3.0f;
  c.dtsave = 24.0f;
  c.simdats = "20010101";
  c.simdate = "20010108";
  c.dated_waves = waves;
  c.extra = "DTADAPT: 1\nNSTABDTMIN: 1\n";
  const Result r = run_case(d, c);
  ASSERT_EQ(r.status, 0) << r.console;
  const Model& m = *r.model;

  const std::string prt = d.read("run.prt");
  const Lines lines = lines_of(prt);
  std::vector<float> steps;
  for (const auto& l : lines) {
    const auto p = l.find("NEW DT = ");
    if (p != std::string::npos) steps.push_back(std::stof(l.substr(p + 9)));
  }
  ASSERT_GE(steps.size(), 2u);
  EXPECT_LT(steps.front(), 3.0f);              // halved in the storm
  for (float s : steps) EXPECT_LE(s, 3.0f);    // never above the largest step
  EXPECT_FLOAT_EQ(steps.back(), 3.0f);         // back to it after the quiet day
  // The step grows again only once the storm is over (the waves of
  // 4 January on are small).
  const int increase = line_starting(lines, "  ACTION:  Commence adaptive time-step (DT) increase");
  ASSERT_GE(increase, 0);
  const int date_line = line_starting(lines, "           Current simulation date is:", increase);
  ASSERT_GE(date_line, 0);
  EXPECT_GE(std::stoi(lines[static_cast<std::size_t>(date_line)].substr(40)), 20010104);

  // The run simulates exactly its seven days, records the state at the end
  // of every day and ends on its end date.
  EXPECT_EQ(m.oth.ELAPSED, 7 * kTicksPerDay);
  EXPECT_EQ(m.cfg.IT, m.cfg.NTS);
  Lines dates;
  for (const auto& l : lines_of(d.read("run.slo"))) dates.push_back(l.substr(0, 8));
  const Lines daily = {"Shorelin", "20010101", "20010102", "20010103", "20010104",
                       "20010105", "20010106", "20010107", "20010108"};
  EXPECT_EQ(dates, daily);
  const int last = line_starting(lines, " SHORELINE POSITION (m)    AFTER   0 YEARS");
  ASSERT_GE(last, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(last)].substr(lines[static_cast<std::size_t>(last)].size() - 8),
            "20010108");
}

}  // namespace
}  // namespace shoalix
