#include "driver/input_warnings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/model.hpp"

namespace shoalix {

namespace {

// Days from 1 January of year 1 to the date, in the model's calendar
// (every year divisible by 4 a leap year); -1 when it is not a date.
long day_number(int date, const Array1<float>& DPM) {
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (date < 10101 || month < 1 || month > 12 || day < 1) return -1;
  const bool leap = year % 4 == 0;
  if (day > static_cast<int>(DPM(month)) + (month == 2 && leap ? 1 : 0)) return -1;
  long n = 365L * (year - 1) + (year - 1) / 4;
  for (int k = 1; k < month; ++k) n += static_cast<long>(DPM(k));
  if (month > 2 && leap) ++n;
  return n + day - 1;
}

void warn(Model& m, int value, const char* why) {
  m.print(FreeRecord() << " WARNING. PRDATE" << value << why);
  m.print(FreeRecord() << "          NO INTERMEDIATE REPORT IS WRITTEN FOR IT.");
}

}  // namespace

void check_print_dates(Model& m) {
  A2Cfg& c = m.cfg;
  const long start = day_number(c.SIMDATS, c.DPM);
  const int n = std::min(c.NOUT, dim::MAXPRINTS);
  int kept = 0;
  double last_step = 0.0;  // the step of the last entry kept
  for (int k = 1; k <= n; ++k) {
    const int v = c.TOUT(k);
    double step = v;  // a step number, or the first step of the date's day
    if (v > c.NTS) {
      const long day = day_number(v, c.DPM);
      if (day < 0) {
        warn(m, v, " IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE.");
        continue;
      }
      if (day < start) {
        warn(m, v, " LIES BEFORE THE START OF THE RUN.");
        continue;
      }
      step = std::floor(static_cast<double>(day - start) * c.STPDAY) + 1.0;
    }
    if (v < 1) {
      warn(m, v, " IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE.");
      continue;
    }
    if (step > c.NTS) {
      warn(m, v, " LIES AFTER THE END OF THE RUN.");
      continue;
    }
    if (step <= last_step) {
      warn(m, v, " IS NOT LATER THAN THE PRINT DATE BEFORE IT.");
      continue;
    }
    last_step = step;
    c.TOUT(++kept) = v;
  }
  c.NOUT = kept;
}

void warn_zero_wave_height_factor(Model& m) {
  for (int i = 1; i <= m.cfg.NX + 1; ++i)
    if (m.xrw.HCNGF(i) != 0.0f) return;
  m.print(FreeRecord() << " WARNING. THE WAVE HEIGHT FACTOR (HAMP) IS 0 ALONG THE WHOLE COAST:");
  m.print(FreeRecord() << "          EVERY WAVE IS CALM. GIVE HAMP: 1 FOR THE HEIGHTS AS RECORDED.");
}

}  // namespace shoalix
