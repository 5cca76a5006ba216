#include "core/sim_time.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace shoalix {
namespace {

using namespace std::chrono;

int date_of(const year_month_day& d) {
  return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(d.day()));
}

// Between 1901 and 2099 the model calendar (every fourth year a leap year)
// is the civil calendar: every day, both ways.
TEST(ModelCalendar, AgreesWithTheCivilCalendarFrom1901To2099) {
  const sys_days first = year{1901} / January / 1, last = year{2099} / December / 31;
  const std::int64_t n0 = day_number(19010101);
  for (sys_days d = first; d <= last; d += days{1}) {
    const int date = date_of(year_month_day{d});
    const std::int64_t n = n0 + (d - first).count();
    ASSERT_EQ(day_number(date), n) << date;
    ASSERT_EQ(date_of_day(n), date) << n;
  }
}

TEST(ModelCalendar, CenturyYearsLeapAndDaysPastTheMonthEnd) {
  // No century rule: 1900 and 2100 have a 29 February.
  EXPECT_TRUE(date_exists(2100, 2, 29));
  EXPECT_FALSE(date_exists(2101, 2, 29));
  EXPECT_EQ(day_number(21000301) - day_number(21000228), 2);
  EXPECT_EQ(date_of_day(day_number(19000228) + 1), 19000229);
  EXPECT_EQ(day_number(101), 0);  // 1 January of year 0
  EXPECT_EQ(date_of_day(366), 10101);  // year 0 is a leap year
  // A day past the end of its month counts on into the next month.
  EXPECT_EQ(day_number(20000431), day_number(20000501));
  EXPECT_EQ(day_number(20000300), day_number(20000229));
}

TEST(SimulatedTime, LengthsToTheMillisecondAndExactHalving) {
  struct Case {
    double hours;
    Ticks ms;
  };
  const Case cases[] = {
      {0.7f, 2'520'000},  // the float nearest 0.7 is the 2520 s meant
      {0.25, 900'000},
      {0.0001, 360},      // the default smallest adaptive step
      {1.0e-9, 1},        // at least a millisecond
      {0.0, 1},
      {-3.0, 1},
      // At most 100 000 years, whose ticks still fit 64 bits.
      {1.0e30, 3'155'760'000'000'000},
  };
  for (const Case& c : cases) EXPECT_EQ(ticks_of_hours(c.hours), c.ms * kTicksPerMs) << c.hours;

  // Seventeen halvings of three hours are exact, and doubling back gives
  // three hours again.
  const Ticks three = ticks_of_hours(3.0);
  Ticks t = three;
  for (int k = 0; k < 17; ++k) t = half_of(t);
  EXPECT_EQ(t << 17, three);
  EXPECT_EQ(8 * three, kTicksPerDay);
}

}  // namespace
}  // namespace shoalix
