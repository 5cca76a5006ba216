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
        report(m, Msg::PrintDateNotADate, {v});
        continue;
      }
      if (day < start) {
        report(m, Msg::PrintDateBeforeStart, {v});
        continue;
      }
      step = std::max(1.0, std::ceil(static_cast<double>(day - start) * c.STPDAY));
    }
    if (v < 1) {
      report(m, Msg::PrintDateNotADate, {v});
      continue;
    }
    if (step > c.NTS) {
      report(m, Msg::PrintDateAfterEnd, {v});
      continue;
    }
    if (step <= last_step) {
      report(m, Msg::PrintDateNotLater, {v});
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
  report(m, Msg::NoWaveHeightFactor);
}

}  // namespace shoalix
