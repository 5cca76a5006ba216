#include "driver/input_warnings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sim_time.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// Day number of a date of the model's calendar, or -1 when it is none.
long calendar_day(int date) {
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (year < 1 || !date_exists(year, month, day)) return -1;
  return static_cast<long>(day_number(date));
}

void warn(Model& m, int value, const char* why) {
  m.print(FreeRecord() << " WARNING. PRDATE" << value << why);
  m.print(FreeRecord() << "          NO INTERMEDIATE REPORT IS WRITTEN FOR IT.");
}

}  // namespace

void check_print_dates(Model& m) {
  A2Cfg& c = m.cfg;
  const long start = calendar_day(c.SIMDATS);
  const int n = std::min(c.NOUT, dim::MAXPRINTS);
  int kept = 0;
  double last_step = 0.0;  // the step of the last entry kept
  for (int k = 1; k <= n; ++k) {
    const int v = c.TOUT(k);
    double step = v;  // a step number, or the first step that ends on the date
    if (v > c.NTS) {
      const long day = calendar_day(v);
      if (day < 0) {
        warn(m, v, " IS NEITHER A STEP NUMBER OF THE RUN NOR A DATE.");
        continue;
      }
      if (day < start) {
        warn(m, v, " LIES BEFORE THE START OF THE RUN.");
        continue;
      }
      step = std::max(1.0, std::ceil(static_cast<double>(day - start) * c.STPDAY));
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
