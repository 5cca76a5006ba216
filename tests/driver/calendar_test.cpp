// Whole runs whose dates and step counts are worked out here with the civil
// calendar of std::chrono (the same as the model's between 1901 and 2099),
// not with the model's own calendar.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "case_builder.hpp"
#include "test_support.hpp"

namespace shoalix {
namespace {

using namespace std::chrono;

sys_days day_of(int date) {
  return sys_days{year{date / 10000} / month{static_cast<unsigned>(date / 100 % 100)} /
                  day{static_cast<unsigned>(date % 100)}};
}

int date_of(sys_days d) {
  const year_month_day ymd{d};
  return static_cast<int>(ymd.year()) * 10000 +
         static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(ymd.day()));
}

struct RunCase {
  int dt_minutes;
  int simdats, simdate;
};

struct Expected {
  int steps = 0;
  std::vector<std::string> reports;  // console lines of the anniversary reports
  std::vector<int> record_dates;     // dates of the snapshot records
};

// The steps, anniversary reports and snapshot dates of a run with records
// every `save_minutes`.
Expected expected_for(const RunCase& r, int save_minutes) {
  const sys_days start = day_of(r.simdats);
  const long run = (day_of(r.simdate) - start).count() * 1440L;
  const long dt = r.dt_minutes;
  Expected e;
  e.steps = static_cast<int>((run + dt - 1) / dt);
  // Date at the end of step k: whole days after the start.
  auto date_after = [&](long step) {
    return date_of(start + days{std::min(step * dt, run) / 1440});
  };
  auto report = [&](long step) {
    const int date = date_after(step);
    char line[100];
    std::snprintf(line, sizeof line, " CALCULATED %3d YEARS  =%8ld TIME STEPS.  DATE IS %8d",
                  (date - r.simdats) / 10000, step, date);
    return std::string(line);
  };
  // Anniversaries: the start's month and day in later years, where it exists;
  // reported after the first step that reaches it.
  const year_month_day s{start};
  for (int k = 1;; ++k) {
    const year_month_day a{s.year() + years{k}, s.month(), s.day()};
    if (!a.ok()) continue;
    const long at = (sys_days{a} - start).count() * 1440L;
    const long step = (at + dt - 1) / dt;
    if (step >= e.steps) break;
    e.reports.push_back(report(step));
  }
  e.reports.push_back(report(e.steps));
  e.record_dates.push_back(r.simdats);
  for (long t = save_minutes; t <= run; t += save_minutes)
    e.record_dates.push_back(date_of(start + days{t / 1440}));
  if (run % save_minutes != 0) e.record_dates.push_back(r.simdate);
  return e;
}

TEST(CalendarRun, DatesStepsAndAnniversariesOfWholeRuns) {
  const RunCase runs[] = {
      {15, 20000101, 20010101},    // quarter-hour steps over a leap year
      {60, 20000101, 20020101},    // two years of hourly steps
      {180, 20000229, 20050301},   // from a 29 February: one anniversary, 20040229
      {240, 19990301, 20000301},   // across 29 February 2000
      {720, 20010101, 20060101},   // five years of half days
      {1440, 20000229, 20010301},  // daily from a 29 February: no anniversary
      {2880, 20010101, 20060101},  // two-day steps: some anniversaries fall inside a step,
                                   // and the last step is one day long
  };
  const int save_minutes = 720 * 60;  // 30 days, a multiple of every step
  for (const RunCase& r : runs) {
    SCOPED_TRACE(std::to_string(r.dt_minutes) + " min from " + std::to_string(r.simdats));
    test::TempDir d;
    test::Coast c;
    c.nx = 3;
    c.wave_angle = 10.0;
    c.dt = static_cast<float>(r.dt_minutes) / 60.0f;
    c.dtsave = 720.0f;
    c.simdats = std::to_string(r.simdats);
    c.simdate = std::to_string(r.simdate);
    const test::Result res = test::run_case(d, c);
    ASSERT_EQ(res.status, 0) << res.console;
    const Expected e = expected_for(r, save_minutes);

    EXPECT_EQ(res.model->cfg.IT, e.steps);
    EXPECT_EQ(res.model->oth.ELAPSED, res.model->oth.TEND);
    std::vector<std::string> reports;
    for (const auto& l : test::lines_of(res.console))
      if (l.rfind(" CALCULATED ", 0) == 0) reports.push_back(l);
    EXPECT_EQ(reports, e.reports);

    std::vector<int> dates;
    const auto slo = test::lines_of(d.read("run.slo"));
    for (std::size_t k = 1; k < slo.size(); ++k) dates.push_back(std::stoi(slo[k].substr(0, 8)));
    EXPECT_EQ(dates, e.record_dates);

    char last[80];
    std::snprintf(last, sizeof last, " OUTPUT LAST TIMESTEP NO.%8d DATE IS %8d", e.steps, r.simdate);
    EXPECT_NE(d.read("run.prt").find(last), std::string::npos) << last;
  }
}

}  // namespace
}  // namespace shoalix
