#include "driver/time_loop.hpp"

#include <algorithm>
#include <string>

#include "driver/adaptive_dt.hpp"
#include "driver/bookkeeping.hpp"
#include "structures/breakwater_states.hpp"
#include "driver/calendar.hpp"
#include "driver/progress.hpp"
#include "driver/state_guard.hpp"
#include "inlets/inlet.hpp"
#include "model/model.hpp"
#include "output/column_files.hpp"
#include "output/inlet_files.hpp"
#include "output/reports.hpp"
#include "output/wave_reports.hpp"
#include "transport/bypass.hpp"
#include "transport/crossshore.hpp"
#include "transport/fills_bypass.hpp"
#include "transport/transe.hpp"
#include "waves/diffraction.hpp"
#include "waves/transform.hpp"
#include "waves/transmission.hpp"
#include "waves/wave_input.hpp"
#include "waves/wavsta.hpp"

namespace shoalix {

namespace {

// The offshore wave of the step: each wave record is read at the first step
// that starts at or after its time, and reused by the steps until the next.
void wave_of_the_step(Model& m) {
  A2Cfg& c = m.cfg;
  bool read = false;
  while (wave_record_due(m.oth)) {
    read = true;
    // The record counter starts again after the records counted on the
    // WAVEID line, but the file is read on in order: no record is used
    // twice, and a file that ends stops the run. Said once, at the first
    // read past the count.
    if (m.osw.IPASTCOUNT == 1) {
      report(m, Msg::WaveRecordsBeyondCount, {c.NWAVREC});
      m.osw.IPASTCOUNT = 2;
    }
    WAVIN(m);
    // The waves the records gave (a constant wave once).
    if (c.NWAVREC >= 1 || c.IT == 1) {
      const Ticks at = m.oth.TWAVE - m.oth.DTWAVETICKS;
      write_station_wave_record(m, date_at(m.oth, at), at);
    }
    ++c.IWAVEVT;
    if (c.IWAVEVT > c.NWAVREC) {
      c.IWAVEVT = 1;
      if (c.NWAVREC > 0 && m.osw.IPASTCOUNT == 0) m.osw.IPASTCOUNT = 1;
    }
    if (m.osw.ISTEEPW == isteepw::FIRST || (c.PRWARN && m.osw.ISTEEPW == isteepw::AGAIN)) {
      report(m, Msg::SteepWaveDate, {c.CURDAT, c.IT});
      m.osw.ISTEEPW = isteepw::WRITTEN;
    }
  }
  // The transformation turns the reference angles in place: every step of a
  // record starts again from the wave as read.
  if (read) save_reference_wave(m);
  else restore_reference_wave(m);
  m.dif.NEWWAVE = read ? 1 : 0;
}

// The water level and tidal current of the step: each record is taken at
// the first step that starts at or after its time and holds until the
// next; after its last record a series starts again from its first.
void series_of_the_step(Model& m) {
  // Without a water-level series every step is a water-level update step.
  m.dif.NEWWL = 1;
  if (m.spd.KTVAR == 1) {
    A2Dwl& w = m.dwl;
    m.dif.NEWWL = 0;
    while (series_record_due(m.oth, w.TWL, w.DTWLTICKS)) {
      ++w.IWL;
      if (w.IWL > w.NWL + 1) w.IWL = 2;
      m.dif.NEWWL = 1;
    }
  }
  if (m.cfg.ITIDE == 1) {
    A2Tid& t = m.tid;
    int record = 0;
    while (series_record_due(m.oth, t.TTID, t.DTTIDTICKS)) {
      record = t.ITID;
      t.ITID = t.ITID % t.NTIDREC + 1;
    }
    if (record > 0)
      for (int i = 1; i <= m.cfg.NX + 1; ++i) t.VTIDE(i) = t.TMPTIDE(i, record) * m.cfg.KTIDE;
  }
}

// A step without transport: the shoreline moves by the sources only, and
// in a calm step a moving end by its advance as well, booked as transport
// through its end wall.
void step_without_transport(Model& m, bool calm) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  for (int i = 1; i <= c.NX; ++i)
    o.Y(i) += static_cast<double>(c.DT) * 3600.0 * o.QQ(i) / (c.DCLOS(i) + c.ABH(i));
  if (!calm) return;
  const EndTransport ends = move_ends_without_waves(m);
  book_end_transport(m, ends.left, ends.right);
}

// Snapshot records of the state at time t, dated `date`; the shoreline
// they hold is brought up to date first.
void write_snapshot(Model& m, int date, Ticks t) {
  offshore_contour_input(m);
  write_snapshot_records(m, date, t);
  m.oth.TSAVED = t;
}

// Wave transformation to breaking; false when the step has no transport
// (or the diffraction failed: KDERROR is then raised).
bool transform_waves(Model& m) {
  set_step_wave(m);
  if (m.spd.KTVAR == 1) breakwater_transmission(m);
  check_wave_balance(m);
  update_kap2n(m);
  evaluate_structure_states(m);
  shoreline_orientation(m);
  undiffracted_breaking(m);
  if (m.oth.WAVES_SEEN == 0) return false;
  if (!diffract_windows(m)) return false;
  breaking_kinematics(m);
  return true;
}

}  // namespace

bool time_step(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nx = c.NX;

  begin_step(m);
  for (int i = 1; i <= nx + 1; ++i) o.QQ(i) = 0.0;

  series_of_the_step(m);
  wave_of_the_step(m);
  offshore_contour_input(m);
  // The initial state, at the start of the run.
  if (c.IT == 1) write_snapshot(m, c.CURDAT, 0);
  offshore_contour(m);

  // A calm step, or one whose waves do not reach the coast, has no
  // transport.
  const bool calm = is_calm_step(m);
  // A missing record at one station makes the whole coast calm: counted.
  if (calm && m.osw.MISSINGREAD == 1) ++m.osw.NMISSCALM;
  const bool transport = !calm && offshore_direction_ok(m) && transform_waves(m);
  // The diffraction did not converge: the loop stops here.
  if (m.dif.KDERROR == 1) return true;
  // The stability parameter of the step as it is taken (0 without
  // transport). The stability check settles the length of the step (which
  // ends on a record time it would pass); the statistics weigh the step's
  // waves by it.
  const float stabpar = transport ? stability_and_adaptive_dt(m) : 0.0f;
  end_step_on_record_time(m);
  if (transport) {
    WAVSTA(m);
    groin_bypassing(m);
  }
  // The fills and bypass operations over the step as it is now settled.
  BFILL(m);
  BPASS2(m);
  if (transport) {
    TRANSE(m);
    book_transport_volumes(m);
  } else {
    step_without_transport(m, calm);
  }
  // Dredging follows its dates whatever the waves: TRANSE dredges before
  // the inlets take their sand, every other step here.
  if (!transport && m.spd.IDREDG == 1) apply_dredging(m);
  // The cross-shore response, the sea-level recession and the residual
  // trend, when given, beside the longshore change of the step.
  if (m.hyb.on()) cross_shore_sea_level_and_trend(m, offshore_direction_ok(m));
  compute_volume_change(m);
  check_state(m);
  // A shoreline that runs away in a stable step: no step length cures it.
  // (An unstable step oscillates, and says so.)
  if (transport && stabpar <= 0.5f) check_runaway(m);

  // Records and reports describe the state at the end of the step, dated
  // NXTDAT.
  if (snapshot_due(o)) {
    write_snapshot(m, c.NXTDAT, o.ELAPSED);
    write_inlet_volume_records(m, c.NXTDAT);
  }
  const bool last = run_ended(o);
  // The breaking waves of the last step, once the stability check has
  // settled which step that is.
  if (last && transport) write_last_step_waves(m);

  // Intermediate print at its date or step (not at the last step).
  if (o.NPRINT <= std::min(c.NOUT, dim::MAXPRINTS) &&
      (c.IT == c.TOUT(o.NPRINT) || c.NXTDAT == c.TOUT(o.NPRINT)) && !last) {
    write_intermediate_report(m);
    ++o.NPRINT;
  }

  update_extreme_shorelines(m);

  // Anniversary report once a year and at the last step; the volumes since
  // the last anniversary then start again from 0.
  const bool anniversary = anniversary_due(m, o);
  if (anniversary || last) {
    prepare_anniversary_volumes(m);
    write_anniversary_report(m);
    reset_anniversary_volumes(m);
  }
  return last;
}

bool run_time_loop(Model& m) {
  Progress progress;
  // A console line clears the progress line first, so that it stands on a
  // line of its own; the next update draws the progress line again below.
  // The hook goes with the progress line, also when a stop ends the loop.
  struct Hook {
    Io& io;
    ~Hook() { io.before_console_line = nullptr; }
  } hook{m.io};
  m.io.before_console_line = [&progress] { progress.finish(); };
  while (!time_step(m)) {
    progress.update(m.cfg.IT, m.cfg.NTS, m.cfg.NXTDAT);
    if (m.io.interrupted && m.io.interrupted()) stop(m, Msg::RunInterrupted, {m.cfg.IT});
  }
  return m.dif.KDERROR == 0;
}

void end_of_run(Model& m, bool stopped_early) {
  write_repeat_count(m);
  if (m.osw.NMISSCALM > 0) report(m, Msg::MissingWaveSteps, {m.osw.NMISSCALM});
  if (stopped_early) report(m, Msg::StoppedDuringStep, {m.cfg.IT});
  // The state at the end, unless the last step recorded it.
  if (m.oth.TSAVED != m.oth.ELAPSED) {
    write_snapshot(m, m.cfg.NXTDAT, m.oth.ELAPSED);
    write_inlet_volume_records(m, m.cfg.NXTDAT);
  }
  compute_mean_annual_transports(m);
  finish_wave_statistics(m);
  finish_transmission_statistics(m);
  compute_volume_change(m);
  write_end_of_run_report(m);
  const TimeStepControl& a = m.adapt;
  if (a.DTADAPT == 1 && a.NDTDOWN + a.NDTUP > 0)
    report(m, Msg::DtChangeCount, {a.NDTDOWN + a.NDTUP, a.NDTDOWN, a.NDTUP});
  write_warning_summary(m);
  m.console(FreeRecord() << "<<<Simulation finished>>>");
  m.io.print.close();
  m.io.mqn.close();
  if (!stopped_early) m.console(FreeRecord() << "Model run completed");
}

}  // namespace shoalix
