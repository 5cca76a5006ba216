#include "driver/adaptive_dt.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver/model.hpp"
#include "driver/stabil.hpp"
#include "waves/wave_input.hpp"

namespace shoalix {

namespace {

const std::string kStars(63, '*');
const std::string kDashes(63, '-');

float stability_parameter(const Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  const StabilResult r =
      STABIL(o.HBTOT, o.ZBTOT, o.CGTOT, c.ABH, c.DCLOS, c.KAP1N, c.KAP2N, c.DT, c.DX, c.NX);
  return r.STAB1 + r.STAB2;
}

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

int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void recompute_time_step_quantities(Model& m, float old_stpday) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  TimeStepControl& a = m.adapt;
  o.DTCHANGED = 1;
  a.NSTABDTMIN /= old_stpday;
  for (int i = 1; i <= dim::MAXFILLS; ++i) m.spd.YADD(i) *= old_stpday;
  c.STPDAY = 24.0f / c.DT;
  a.NSTABDTMIN *= c.STPDAY;
  for (int i = 1; i <= dim::MAXFILLS; ++i) m.spd.YADD(i) /= c.STPDAY;
  const float new_dday = 1.0f / c.STPDAY;
  o.DAY = o.DAY - o.DDAY + new_dday;
  o.DDAY = new_dday;
  // A run given as a number of steps keeps its length in hours.
  o.NTSREAL = c.NDAYS > 0 ? static_cast<float>(c.NDAYS) * c.STPDAY
                          : o.NTSREAL * c.STPDAY / old_stpday;
  c.NTS = nearest(o.NTSREAL);
  c.VOLSTEP = c.DT * 3600.0f / (c.YDFAC * c.YDFAC * c.YDFAC);
  // A step longer than the save or wave interval still saves and reads
  // every step.
  c.NSAVE = std::max(1, nearest(c.DTSAVE / c.DT));
  c.NWSTEP = std::max(1, nearest(c.DTWAVE / c.DT));
  m.dwl.NWLSTEP = nearest(m.dwl.DTWL / c.DT);
  m.tid.NTIDSTEP = nearest(m.tid.DTTID / c.DT);
  if (c.NWSTEP != 1) save_reference_wave(m);
  if (c.LMOVPER == 1) c.RLMOV = c.LMOVY * c.LENFAC / o.NTSREAL;
  else if (c.LMOVPER == 2) c.RLMOV = c.LMOVY * c.LENFAC / c.STPDAY;
  if (c.RMOVPER == 1) c.RRMOV = c.RMOVY * c.LENFAC / o.NTSREAL;
  else if (c.RMOVPER == 2) c.RRMOV = c.RMOVY * c.LENFAC / c.STPDAY;
}

bool stability_and_adaptive_dt(Model& m) {
  A2Cfg& c = m.cfg;
  TimeStepControl& a = m.adapt;
  float stabpar = stability_parameter(m);
  if (stabpar > 0.5f) report_instability(m, stabpar);
  if (a.DTADAPT != 1) return false;

  m.oth.DTCHANGED = 0;
  const float old_stpday = c.STPDAY;
  if (stabpar > a.STABMIN) {
    write_block(m, reduction_block(m, stabpar));
    const float dtmin = static_cast<float>(a.DTMIN);
    do {
      c.DT *= 0.5f;
      if (c.DT < dtmin) c.DT = dtmin;
      stabpar = stability_parameter(m);
    } while (stabpar > a.STABMIN && c.DT > dtmin);
    write_block(m, new_dt_block(m, stabpar));
    recompute_time_step_quantities(m, old_stpday);
    return true;
  }
  if (stabpar > a.STABMAX) a.NQUIET = 0;
  else ++a.NQUIET;
  if (c.DT < a.DTMAX && static_cast<float>(a.NQUIET) > a.NSTABDTMIN) {
    c.DT *= 2.0f;
    if (c.DT > a.DTMAX) c.DT = a.DTMAX;
    stabpar = stability_parameter(m);
    a.NQUIET = 0;
    if (stabpar > a.STABMIN) {
      c.DT *= 0.5f;
      return false;
    }
    write_block(m, increase_block(m, stabpar));
    recompute_time_step_quantities(m, old_stpday);
    return true;
  }
  return false;
}

}  // namespace shoalix
