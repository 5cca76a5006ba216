#include "driver/adaptive_dt.hpp"

#include <algorithm>
#include <cmath>

#include "driver/calendar.hpp"
#include "driver/stabil.hpp"
#include "model/model.hpp"
#include "waves/wave_input.hpp"

namespace shoalix {

namespace {

// STAB1 + STAB2 of the current waves for a step of dt hours.
float stability_parameter(const Model& m, float dt) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const StabilResult r =
      STABIL(o.HBTOT, o.ZBTOT, o.CGTOT, c.ABH, c.DCLOS, c.KAP1N, c.KAP2N, dt, c.DX, c.NX);
  return r.STAB1 + r.STAB2;
}

float hours(Ticks t) { return static_cast<float>(hours_of_ticks(t)); }

// The instability of a step: the console warning, unless the step is about
// to be shortened (its one console line says so), and the details in the
// print file.
void report_instability(Model& m, float stabpar, bool reducing) {
  if (!reducing) report(m, Msg::Unstable);
  if (m.cfg.PRWARN || m.oth.FIRSTWARN == 1) {
    report(m, Msg::UnstableDetails,
           {stabpar, m.cfg.CURDAT, current_wave_record_date(m), current_wave_record_time(m),
            m.osw.HOFF, m.osw.ZOFF, m.osw.TOFF});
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
  write_repeat_count(m);
  stop(m, Msg::UnstableAtDtMin, {m.cfg.NXTDAT, stabpar, m.adapt.DTMIN});
}

}  // namespace

void write_repeat_count(Model& m) {
  const long long n = m.adapt.NREPEATHIDDEN;
  if (n == 0) return;
  report(m, Msg::RepeatsCounted, {n});
}

float stability_and_adaptive_dt(Model& m) {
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
  if (unstable && write) report_instability(m, stabpar, reduce && o.DTTICKS > a.DTMINTICKS);
  if (a.DTADAPT != 1) {
    // A fixed step that is too long: once, what that does and how to fix
    // it (the parameter grows in proportion to the step).
    if (unstable && a.OSCNOTE == 0 && std::isfinite(stabpar)) {
      report(m, Msg::FixedStepOscillates, {c.DT, stabpar, c.IT, c.DT * 0.5f / stabpar});
      a.OSCNOTE = 1;
    }
    return stabpar;
  }

  if (reduce) {
    if (write)
      report(m, Msg::ReducingDt,
             {stabpar, c.NXTDAT, current_wave_record_date(m), current_wave_record_time(m),
              m.osw.HOFF, m.osw.TOFF, m.osw.ZOFF});
    const Ticks before = o.DTTICKS;
    Ticks t = o.DTTICKS;
    do {
      t = std::max(half_of(t), a.DTMINTICKS);
      stabpar = stability_parameter(m, hours(t));
    } while (!(stabpar <= a.STABMIN) && t > a.DTMINTICKS);
    set_step_length(m, t);
    stabpar = stability_parameter(m, c.DT);
    if (write) report(m, Msg::NewDt, {c.DT, stabpar});
    if (o.DTTICKS != before) {
      ++a.NDTDOWN;
      report(m, Msg::DtChanged, {hours(before), c.DT, c.NXTDAT, stabpar});
    }
    // Still unstable at DTMIN: the run stops once that has lasted a day.
    if (!(stabpar <= a.STABMIN)) {
      if (a.TUNSTABLE < 0) a.TUNSTABLE = o.ELAPSED - o.DTTICKS;
      if (o.ELAPSED - a.TUNSTABLE >= kTicksPerDay) stop_unstable_at_dtmin(m, stabpar);
    } else {
      a.TUNSTABLE = -1;
    }
    return stabpar;
  }
  a.TUNSTABLE = -1;

  if (stabpar > a.STABMAX) a.NQUIET = 0;
  else ++a.NQUIET;
  if (o.DTTICKS < a.DTMAXTICKS && static_cast<float>(a.NQUIET) > a.QUIETSTEPS) {
    a.NQUIET = 0;
    // The doubled step never passes DTMAX or the end of the run.
    const Ticks start = o.ELAPSED - o.DTTICKS;
    const Ticks t = std::min({2 * o.DTTICKS, a.DTMAXTICKS, o.TEND - start});
    if (t <= o.DTTICKS) return stabpar;
    const float doubled = stability_parameter(m, hours(t));
    // A doubled step that would be unstable is not taken: the step stays.
    if (doubled > a.STABMIN) return stabpar;
    stabpar = doubled;
    const Ticks before = o.DTTICKS;
    set_step_length(m, t);
    report(m, Msg::IncreasingDt, {c.NXTDAT, c.DT, stabpar});
    ++a.NDTUP;
    report(m, Msg::DtChanged, {hours(before), c.DT, c.NXTDAT, stabpar});
    return stabpar;
  }
  return stabpar;
}

}  // namespace shoalix
