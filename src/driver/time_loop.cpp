#include "driver/time_loop.hpp"

#include <algorithm>
#include <string>

#include "driver/adaptive_dt.hpp"
#include "driver/calendar.hpp"
#include "driver/model.hpp"
#include "driver/progress.hpp"
#include "driver/state_guard.hpp"
#include "output/column_files.hpp"
#include "output/reports.hpp"
#include "output/volumes.hpp"
#include "transport/transe.hpp"
#include "waves/transform.hpp"
#include "waves/wave_input.hpp"
#include "waves/wavsta.hpp"

namespace shoalix {

namespace {

void write_wave_cycling_block(Model& m) {
  const std::string stars(63, '*');
  m.print(FreeRecord() << std::string(44, ' '));
  m.print(FreeRecord() << stars);
  m.print(FreeRecord() << " WARNING: Current wave event exceeds maximum number of wave    ");
  m.print(FreeRecord() << "          events as specified in control file(*.gen).          ");
  m.print(FreeRecord() << "          Cycling back to first wave event.                    ");
  m.print(FreeRecord() << "          Specified maximum number of wave events: " << m.cfg.NWAVREC);
  m.print(FreeRecord() << " ");
  m.print(FreeRecord() << "          Current simulation date is:             " << m.cfg.NXTDAT);
  m.print(FreeRecord() << "          Newly cycled wave event date is:        " << m.osw.YMD1(1));
  m.print(FreeRecord() << stars);
}

// The offshore wave of the step: read every NWSTEP steps, reused between.
void wave_of_the_step(Model& m) {
  A2Cfg& c = m.cfg;
  if ((c.IT - 1) % c.NWSTEP == 0) {
    WAVIN(m);
    ++c.IWAVEVT;
    // A constant wave (no dated records) never cycles.
    if (c.IWAVEVT > c.NWAVREC) {
      c.IWAVEVT = 1;
      if (c.NWAVREC > 0) write_wave_cycling_block(m);
    }
    if (m.osw.ISTEEPW == 1 || (c.PRWARN && m.osw.ISTEEPW == 2)) {
      m.print(FreeRecord() << " DATE IS " << c.CURDAT << ".  TIME STEP IS " << c.IT);
      m.osw.ISTEEPW = -1;
    }
  } else {
    restore_reference_wave(m);
  }
  if (c.NWSTEP != 1) save_reference_wave(m);
}

// A step without transport: the shoreline moves by the sources and the
// boundary movement only.
void calm_step(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  for (int i = 1; i <= c.NX; ++i)
    o.Y(i) += static_cast<double>(c.DT) * 3600.0 * o.QQ(i) / (c.DCLOS(i) + c.ABH(i));
  o.Y(1) += c.RLMOV;
  o.Y(c.NX) += c.RRMOV;
}

// Wave transformation to breaking; false when the step has no transport.
bool transform_waves(Model& m) {
  A2Cfg& c = m.cfg;
  set_step_wave(m);
  check_wave_balance(m);
  update_kap2n(m);
  shoreline_orientation(m);
  undiffracted_breaking(m);
  if (m.oth.WAVES_SEEN == 0) return false;
  if (c.IT < c.NTS) WAVSTA(m, c.IT, c.NTS);
  combine_breaking_waves(m);
  breaking_kinematics(m);
  return true;
}

// Transport volumes of the step in reporting units.
void book_transport_volumes(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float ydfac3 = c.YDFAC * c.YDFAC * c.YDFAC;
  for (int i = 1; i <= c.NX + 1; ++i) {
    o.VNTOT(i) += o.QSUM(i) * c.VOLSTEP;
    o.VLTOT(i) += o.QLSUM(i) * c.VOLSTEP;
    o.VRTOT(i) += o.QRSUM(i) * c.VOLSTEP;
    o.VGTOT(i) += o.QGSUM(i) * c.VOLSTEP;
    o.VNTOTCUM(i) += o.QSUM(i) * c.VOLSTEP;
    o.VLTOTCUM(i) += o.QLSUM(i) * c.VOLSTEP;
    o.VRTOTCUM(i) += o.QRSUM(i) * c.VOLSTEP;
    o.QINST(i) = o.QSUM(i) * 3600.0f * 24.0f * 365.25f / ydfac3;
  }
}

}  // namespace

bool time_step(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nx = c.NX;

  advance_calendar(c, o);
  for (int i = 1; i <= nx + 1; ++i) o.QQ(i) = 0.0;

  wave_of_the_step(m);
  offshore_contour_input(m);
  if (c.IT == 1) write_snapshot_records(m);
  offshore_contour(m);

  bool dt_changed = false;
  if (is_calm_step(m)) {
    calm_step(m);
  } else if (offshore_direction_ok(m) && transform_waves(m)) {
    dt_changed = stability_and_adaptive_dt(m);
    TRANSE(m);
    book_transport_volumes(m);
  }
  compute_volume_change(m);
  check_state(m);
  if (c.IT % c.NSAVE == 0) write_snapshot_records(m);

  // The run ends at the step whose number equals NTS. In a step that changed
  // DT the step number still counts the old steps while NTS counts the new
  // ones; in any other step a number past NTS (a rounding of the elapsed
  // time after a change) ends the run too, so it never runs past its end.
  const bool last = c.IT == c.NTS || (c.IT > c.NTS && !dt_changed);

  // Intermediate print at its date or step (not at the last step).
  if (o.NPRINT <= std::min(c.NOUT, dim::MAXPRINTS) &&
      (c.IT == c.TOUT(o.NPRINT) || c.CURDAT == c.TOUT(o.NPRINT)) && !last) {
    write_intermediate_report(m);
    ++o.NPRINT;
  }

  for (int i = 1; i <= nx; ++i) {
    o.YMAX(i) = std::max(o.YMAX(i), static_cast<float>(o.Y(i)));
    o.YMIN(i) = std::min(o.YMIN(i), static_cast<float>(o.Y(i)));
  }

  // Anniversary report once a year and at the last step.
  if ((c.CURDAT == c.SIMDATS + 10000 * o.NYEARS && o.ANNIVDONE == 0) || last) {
    o.ANNIVDONE = 1;
    write_anniversary_report(m);
  }
  return last;
}

bool run_time_loop(Model& m) {
  Progress progress;
  while (!time_step(m)) progress.update(m.cfg.IT, m.cfg.NTS, m.cfg.CURDAT);
  return true;
}

void end_of_run(Model& m, bool stopped_early) {
  if (stopped_early) m.print(FreeRecord() << " EXECUTION STOPPED DURING TIME STEP" << m.cfg.IT);
  write_end_of_run_report(m);
  m.console(FreeRecord() << "<<<Simulation finished>>>");
  m.io.print.close();
  m.io.mqn.close();
  m.console(FreeRecord() << "Model run completed");
}

}  // namespace shoalix
