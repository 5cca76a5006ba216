#include "driver/calendar.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "driver/step_quantities.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

constexpr Ticks kNever = std::numeric_limits<Ticks>::max();

// Time of the first anniversary after the year of the last one reached
// (NYEARS): the start's month and day in the first later year that has
// them (a start on 29 February has its anniversaries every fourth year).
// kNever when none of the next four years has them: a start such as 31
// April or day 0, which a run counted in steps may have (its start date is
// checked for the range of month and day only).
Ticks next_anniversary(const A2Cfg& c, const A2Other& o) {
  const int year = c.SIMDATS / 10000;
  const int month = c.SIMDATS / 100 - 100 * year;
  const int day = c.SIMDATS - 100 * month - 10000 * year;
  for (int k = o.NYEARS + 1; k <= o.NYEARS + 4; ++k) {
    if (!date_exists(year + k, month, day)) continue;
    return (day_number((year + k) * 10000 + month * 100 + day) - o.STARTDAY) * kTicksPerDay;
  }
  return kNever;
}

// Makes the current step `ticks` long, never past the end of the run: its
// end ELAPSED and NXTDAT, DT and everything that depends on it. The length
// set (DTSETTICKS) stays.
void make_step(Model& m, Ticks ticks) {
  A2Other& o = m.oth;
  const Ticks start = o.ELAPSED - o.DTTICKS;
  o.DTTICKS = std::max<Ticks>(1, std::min(ticks, o.TEND - start));
  o.ELAPSED = start + o.DTTICKS;
  m.cfg.NXTDAT = date_at(o, o.ELAPSED);
  derive_time_step_quantities(m);
}

}  // namespace

void start_clock(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  TimeStepControl& a = m.adapt;
  o.STARTDAY = day_number(c.SIMDATS);
  o.DTCFGTICKS = ticks_of_hours(c.DT);
  o.DTTICKS = o.DTCFGTICKS;
  o.DTSETTICKS = o.DTTICKS;
  // The run: whole days between the dates, or SIMDATE steps of DT.
  const double hours = c.NDAYS > 0 ? 24.0 * c.NDAYS : hours_of_ticks(o.DTTICKS) * c.SIMDATE;
  if (hours > 1.0e7 * 24.0 || (c.NDAYS <= 0 && c.SIMDATE > 0 &&
                               o.DTTICKS > std::numeric_limits<Ticks>::max() / c.SIMDATE))
    stop(m, Msg::RunTooLong);
  o.TEND = c.NDAYS > 0 ? c.NDAYS * kTicksPerDay : std::max(0, c.SIMDATE) * o.DTTICKS;
  if (o.TEND <= 0)
    stop(m, Msg::RunWithoutSteps);
  o.ELAPSED = 0;
  o.DTWAVETICKS = ticks_of_hours(c.DTWAVE);
  o.TWAVE = 0;
  m.dwl.TWL = 0;
  m.tid.TTID = 0;
  o.DTSAVETICKS = ticks_of_hours(c.DTSAVE);
  o.TSAVE = o.DTSAVETICKS;
  o.TSAVED = -1;
  o.NYEARS = 0;
  o.TANNIV = next_anniversary(c, o);
  a.DTMINTICKS = ticks_of_hours(a.DTMIN);
  a.DTMAXTICKS = ticks_of_hours(a.DTMAX);
  derive_time_step_quantities(m);
}

int date_at(const A2Other& o, Ticks t) { return date_of_day(o.STARTDAY + t / kTicksPerDay); }

void begin_step(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  ++c.IT;

  // The calendar at the start of the step.
  const Ticks start = o.ELAPSED;
  c.CURDAT = date_at(o, start);
  o.IYEAR = c.CURDAT / 10000;
  o.IMONTH = c.CURDAT / 100 % 100;
  o.DAY = static_cast<float>(c.CURDAT % 100) +
          static_cast<float>(static_cast<double>(start % kTicksPerDay) / kTicksPerDay);

  // Its end: the step takes the length set again after a step that ended
  // early; the last step ends on the end of the run.
  o.ELAPSED = start + o.DTTICKS;
  if (o.DTTICKS != o.DTSETTICKS) make_step(m, o.DTSETTICKS);
  if (o.ELAPSED > o.TEND) make_step(m, o.TEND - start);
  c.NXTDAT = date_at(o, o.ELAPSED);
}

void set_step_length(Model& m, Ticks ticks) {
  m.oth.DTSETTICKS = ticks;
  make_step(m, ticks);
}

void end_step_on_record_time(Model& m) {
  A2Other& o = m.oth;
  if (m.adapt.DTADAPT != 1 || o.ELAPSED <= o.TSAVE) return;
  make_step(m, o.TSAVE - (o.ELAPSED - o.DTTICKS));
}

bool wave_record_due(A2Other& o) { return series_record_due(o, o.TWAVE, o.DTWAVETICKS); }

bool series_record_due(const A2Other& o, Ticks& next, Ticks interval) {
  if (o.ELAPSED - o.DTTICKS < next) return false;
  next += interval;
  return true;
}

bool snapshot_due(A2Other& o) {
  if (o.ELAPSED < o.TSAVE) return false;
  o.TSAVE = (o.ELAPSED / o.DTSAVETICKS + 1) * o.DTSAVETICKS;
  return true;
}

bool anniversary_due(const Model& m, A2Other& o) {
  if (o.ELAPSED < o.TANNIV) return false;
  // The year of the anniversary reached, then the next one.
  const int start_year = m.cfg.SIMDATS / 10000;
  o.NYEARS = date_at(o, o.TANNIV) / 10000 - start_year;
  o.TANNIV = next_anniversary(m.cfg, o);
  return true;
}

bool run_ended(const A2Other& o) { return o.ELAPSED >= o.TEND; }

}  // namespace shoalix
