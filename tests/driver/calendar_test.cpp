#include "driver/calendar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "driver/model_state.hpp"

namespace shoalix {
namespace {

struct Steps {
  std::vector<int> curdat, nxtdat;
  int nyears = 0;
};

// Runs the calendar for n steps of dt hours from the start date.
Steps run_calendar(int start, float dt, int n) {
  A2Cfg c;
  A2Other o;
  c.DT = dt;
  o.IYEAR = start / 10000;
  o.IMONTH = start / 100 % 100;
  o.DAY = static_cast<float>(start % 100);
  o.DDAY = dt / 24.0f;
  Steps s;
  for (int k = 0; k < n; ++k) {
    advance_calendar(c, o);
    s.curdat.push_back(c.CURDAT);
    s.nxtdat.push_back(c.NXTDAT);
  }
  s.nyears = o.NYEARS;
  return s;
}

TEST(Calendar, DailyStepsThroughMonthAndYearEnds) {
  struct Case {
    int start;
    std::vector<int> curdat;
    std::vector<int> nxtdat;
  };
  const Case cases[] = {
      {20000227, {20000228, 20000229, 20000301}, {20000229, 20000301, 20000302}},
      {19990227, {19990228, 19990301, 19990302}, {19990301, 19990302, 19990303}},
      {21000227, {21000228, 21000229, 21000301}, {21000229, 21000301, 21000302}},
      {19991230, {19991231, 20000101, 20000102}, {20000101, 20000102, 20000103}},
      {20000130, {20000131, 20000201, 20000202}, {20000201, 20000202, 20000203}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    const Steps s = run_calendar(c.start, 24.0f, 3);
    EXPECT_EQ(s.curdat, c.curdat);
    EXPECT_EQ(s.nxtdat, c.nxtdat);
  }
}

TEST(Calendar, YearChangeCountedOnceAndFourYearsOfLeapDays) {
  // Four years of three-hourly steps from 1 January 2000: 1461 days.
  const Steps s = run_calendar(20000101, 3.0f, 1461 * 8);
  EXPECT_EQ(s.nyears, 4);
  EXPECT_EQ(s.curdat.back(), 20040101);  // a step is dated by the day it ends in
  EXPECT_EQ(s.nxtdat.back(), 20040101);
  int leap_steps = 0;
  for (int d : s.curdat) leap_steps += d % 10000 == 229;
  EXPECT_EQ(leap_steps, 8);  // 29 February 2000 only
}

TEST(Calendar, RunStartingOnLeapDay) {
  const Steps s = run_calendar(20000229, 24.0f, 2);
  EXPECT_EQ(s.curdat[0], 20000301);
  EXPECT_EQ(s.nxtdat[0], 20000302);
}

}  // namespace
}  // namespace shoalix
