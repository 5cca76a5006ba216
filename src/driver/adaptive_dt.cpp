#include "driver/adaptive_dt.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "driver/calendar.hpp"
#include "driver/stabil.hpp"
#include "model/model.hpp"
#include "waves/wave_input.hpp"

namespace shoalix {

namespace {

const std::string kStars(63, '*');
const std::string kDashes(63, '-');

// STAB1 + STAB2 of the current waves for a step of dt hours.
float stability_parameter(const Model& m, float dt) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const StabilResult r =
      STABIL(o.HBTOT, o.ZBTOT, o.CGTOT, c.ABH, c.DCLOS, c.KAP1N, c.KAP2N, dt, c.DX, c.NX);
  return r.STAB1 + r.STAB2;
}

float hours(Ticks t) { return static_cast<float>(hours_of_ticks(t)); }

// Writes a block of records to the console and then to the print file.
void write_block(Model& m, const std::vector<FreeRecord>& block) {
  for (const auto& r : block) m.console(r);
  for (const auto& r : block) m.print(r);
}

std::vector<FreeRecord> reduction_block(const Model& m, float stabpar) {
  const A2Osw& w = m.osw;
  return {FreeRecord() << std::string(44, ' '),
          FreeRecord() << kStars,
          FreeRecord() << " WARNING: Solution is unstable.......................          ",
          FreeRecord() << "          Current simulation STABILITY PARAMETER is: " << stabpar,
          FreeRecord() << "          Current simulation date is:                " << m.cfg.NXTDAT,
          FreeRecord() << "          Current wave event date is:           "
                       << current_wave_record_date(m),
          FreeRecord() << "          Current wave event hour is:            "
                       << current_wave_record_time(m),
          FreeRecord() << "          Current wave Height (HZ)is:            " << w.HOFF,
          FreeRecord() << "          Current wave Period (T)is:             " << w.TOFF,
          FreeRecord() << "          Current wave Direction(zzdeg) is:      " << w.ZOFF,
          FreeRecord() << " ACTION:  Commence adaptive time-step (DT) reduction!!!        ",
          FreeRecord() << kDashes};
}

std::vector<FreeRecord> new_dt_block(const Model& m, float stabpar) {
  return {FreeRecord() << std::string(40, ' '),
          FreeRecord() << "          ..................................NEW DT = " << m.cfg.DT,
          FreeRecord() << " ",
          FreeRecord() << "          .................NEW STABILITY PARAMETER = " << stabpar,
          FreeRecord() << kStars,
          FreeRecord() << std::string(63, ' ')};
}

std::vector<FreeRecord> increase_block(const Model& m, float stabpar) {
  return {FreeRecord() << std::string(40, ' '),
          FreeRecord() << kStars,
          FreeRecord() << " NOTICE: Computational efficiency can be improved...           ",
          FreeRecord() << kDashes,
          FreeRecord() << " ACTION:  Commence adaptive time-step (DT) increase!!!         ",
          FreeRecord() << "          Current simulation date is:                " << m.cfg.NXTDAT,
          FreeRecord() << "          ..................................NEW DT = " << m.cfg.DT,
          FreeRecord() << " ",
          FreeRecord() << "          .................NEW STABILITY PARAMETER = " << stabpar,
          FreeRecord() << kStars,
          FreeRecord() << std::string(63, ' ')};
}

void report_instability(Model& m, float stabpar) {
  m.console(FreeRecord() << "WARNING!  Solution is unstable.");
  m.console(FreeRecord() << "Check printable output file for details.");
  if (m.cfg.PRWARN || m.oth.FIRSTWARN == 1) {
    m.print(FreeRecord() << " WARNING!  CALCULATION SCHEME UNSTABLE.");
    m.print(FreeRecord() << " STABILITY PARAMETER =" << stabpar);
    m.print(FreeRecord() << " PLEASE CONSULT YOUR MANUAL.");
    m.print(FreeRecord() << "date is" << m.cfg.CURDAT << " wave date is"
                         << current_wave_record_date(m) << "hours is"
                         << current_wave_record_time(m));
    m.print(FreeRecord() << "hz is" << m.osw.HOFF << "zzdeg is" << m.osw.ZOFF << "t is"
                         << m.osw.TOFF);
    m.oth.FIRSTWARN = 0;
  }
}

// Warnings of a step that is unstable although it began at DTMIN (they
// repeat every step while the solution stays unstable) are written in full
// this many times in a run, and then only counted.
constexpr int kRepeatsInFull = 3;

// Stops the run once the solution has stayed unstable at DTMIN for a whole
// simulated day: the explicit scheme cannot be made stable with the
// settings given.
[[noreturn]] void stop_unstable_at_dtmin(Model& m, float stabpar) {
  const std::vector<FreeRecord> lines = {
      FreeRecord() << " ERROR. SOLUTION STILL UNSTABLE AFTER ONE DAY AT THE SMALLEST TIME STEP.",
      FreeRecord() << " DATE IS" << m.cfg.NXTDAT << " STABILITY PARAMETER =" << stabpar
                   << " DTMIN =" << m.adapt.DTMIN,
      FreeRecord() << " THE EXPLICIT SCHEME CANNOT BE MADE STABLE WITH THESE SETTINGS.",
      FreeRecord() << " PLEASE REVIEW K1, K2, THE CELL WIDTHS AND DTMIN IN YOUR .cfg FILE."};
  write_repeat_count(m);
  write_block(m, lines);
  ERRGEN("ERROR. Solution unstable at the smallest time step DTMIN");
}

}  // namespace

void write_repeat_count(Model& m) {
  const long long n = m.adapt.NREPEATHIDDEN;
  if (n == 0) return;
  write_block(m, {FreeRecord() << " WARNING. THE SOLUTION STAYED UNSTABLE AT DTMIN:" << n
                               << "FURTHER INSTABILITY WARNINGS WERE COUNTED, NOT WRITTEN."});
}

bool stability_and_adaptive_dt(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  TimeStepControl& a = m.adapt;
  float stabpar = stability_parameter(m, c.DT);
  // A parameter that is not a number counts as unstable.
  const bool unstable = !(stabpar <= 0.5f);
  const bool reduce = a.DTADAPT == 1 && !(stabpar <= a.STABMIN);

  // A step that began at DTMIN cannot be reduced: its warnings repeat.
  bool write = true;
  if (a.DTADAPT == 1 && o.DTTICKS <= a.DTMINTICKS && (unstable || reduce)) {
    ++a.NREPEAT;
    if (a.NREPEAT > kRepeatsInFull) {
      write = false;
      ++a.NREPEATHIDDEN;
    }
  }
  if (unstable && write) report_instability(m, stabpar);
  if (a.DTADAPT != 1) return false;

  if (reduce) {
    if (write) write_block(m, reduction_block(m, stabpar));
    const Ticks before = o.DTTICKS;
    Ticks t = o.DTTICKS;
    do {
      t = std::max(half_of(t), a.DTMINTICKS);
      stabpar = stability_parameter(m, hours(t));
    } while (!(stabpar <= a.STABMIN) && t > a.DTMINTICKS);
    set_step_length(m, t);
    stabpar = stability_parameter(m, c.DT);
    if (write) write_block(m, new_dt_block(m, stabpar));
    // Still unstable at DTMIN: the run stops once that has lasted a day.
    if (!(stabpar <= a.STABMIN)) {
      if (a.TUNSTABLE < 0) a.TUNSTABLE = o.ELAPSED - o.DTTICKS;
      if (o.ELAPSED - a.TUNSTABLE >= kTicksPerDay) stop_unstable_at_dtmin(m, stabpar);
    } else {
      a.TUNSTABLE = -1;
    }
    return o.DTTICKS != before;
  }
  a.TUNSTABLE = -1;

  if (stabpar > a.STABMAX) a.NQUIET = 0;
  else ++a.NQUIET;
  if (o.DTTICKS < a.DTMAXTICKS && static_cast<float>(a.NQUIET) > a.QUIETSTEPS) {
    a.NQUIET = 0;
    // The doubled step never passes DTMAX or the end of the run.
    const Ticks start = o.ELAPSED - o.DTTICKS;
    const Ticks t = std::min({2 * o.DTTICKS, a.DTMAXTICKS, o.TEND - start});
    if (t <= o.DTTICKS) return false;
    stabpar = stability_parameter(m, hours(t));
    // A doubled step that would be unstable is not taken: the step stays.
    if (stabpar > a.STABMIN) return false;
    set_step_length(m, t);
    write_block(m, increase_block(m, stabpar));
    return true;
  }
  return false;
}

}  // namespace shoalix
