#include "driver/calendar.hpp"

#include <cmath>

#include "driver/model_state.hpp"

namespace shoalix {

float days_in_month(const A2Cfg& c, int month) {
  // A start date with month 0 (accepted by the input check) runs as a
  // 31-day month until the calendar reaches January.
  return month >= 1 && month <= 12 ? c.DPM(month) : 31.0f;
}

void advance_calendar(A2Cfg& c, A2Other& o) {
  // 1. Step number.
  ++o.NSTEP;
  o.ELAPSED += c.DT;
  if (o.DTCHANGED == 1) c.IT = static_cast<int>(o.ELAPSED / c.DT);
  else ++c.IT;

  // 2. Whole day at the start of the day's first step.
  if (o.ANNIVDONE == 1)
    o.DAYSTART = o.NSTEP == 1 ? static_cast<int>(std::lround(o.DAY)) : static_cast<int>(o.DAY);

  // 3. Next day with fraction.
  o.DAY += o.DDAY;
  if (o.DAY < 1.0f) o.DAY = 1.0f;
  const int d = static_cast<int>(o.DAY);
  if (o.ANNIVDONE == 1 && d != o.DAYSTART) o.ANNIVDONE = 0;

  // 4. End of the month (29 February stays in a leap year).
  auto leap_day = [](int year, int day) { return year % 4 == 0 && day == 29; };
  if (days_in_month(c, o.IMONTH) < static_cast<float>(d) && !leap_day(o.IYEAR, d)) {
    ++o.IMONTH;
    o.DAY = 1.0f;
  }

  // 5. End of the year.
  if (o.IMONTH == 13 && o.NEWYEAR == 0) {
    o.IMONTH = 1;
    ++o.IYEAR;
    o.NEWYEAR = 1;
    ++o.NYEARS;
  }
  if (o.IMONTH >= 2 && o.NEWYEAR == 1) o.NEWYEAR = 0;

  // 6. Look-ahead to the end of the step.
  int dn = static_cast<int>(o.DAY + o.DDAY);
  int mn = o.IMONTH;
  int yn = o.IYEAR;
  if (days_in_month(c, o.IMONTH) < static_cast<float>(dn) && !leap_day(o.IYEAR, dn)) {
    dn = 1;
    ++mn;
    if (mn == 13) {
      mn = 1;
      ++yn;
    }
  }

  // 7. Dates.
  c.CURDAT = o.IYEAR * 10000 + o.IMONTH * 100 + static_cast<int>(o.DAY);
  c.NXTDAT = yn * 10000 + mn * 100 + dn;
}

}  // namespace shoalix
