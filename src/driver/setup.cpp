#include "driver/setup.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/free_format.hpp"
#include "structures/breakwater_states.hpp"
#include "driver/calendar.hpp"
#include "driver/input_warnings.hpp"
#include "input/series.hpp"
#include "inlets/inlet.hpp"
#include "model/model.hpp"
#include "output/column_files.hpp"
#include "output/inlet_files.hpp"
#include "output/reports.hpp"
#include "transport/bypass.hpp"
#include "transport/fills_bypass.hpp"
#include "transport/transe.hpp"
#include "transport/ysexp.hpp"
#include "waves/diffraction.hpp"
#include "waves/transform.hpp"
#include "waves/wave_input.hpp"
#include "waves/window.hpp"

namespace shoalix {

namespace {

// Skips the four header lines of a shoreline-type file.
void skip_header(InputText& file) {
  std::string line;
  for (int k = 0; k < 4; ++k) file.read_line(line);
}

// Largest size of a length in a shoreline-type file (length unit).
constexpr double MAX_LENGTH = 1.0e6;

// Values of a shoreline-type file, read in groups of ten. A group may run
// over several lines; at most ten values are taken from any one line, so a
// line with more loses its extra values, while a line with fewer never loses
// the values that follow the end of a group (a file written eight values a
// line reads right).
class ValueGroups {
 public:
  explicit ValueGroups(InputText& file) : file_(file) {}

  // Reads the values first..last into out (index first - 1 onward). A
  // value that is not a number, or is larger than MAX_LENGTH in size, is
  // BadValue; bad_value() then names it.
  ReadStatus read(int first, int last, std::vector<double>& out) {
    for (int i = first; i <= last; ++i) {
      while (next_ >= items_.size()) {
        if (!file_.read_line(line_)) return ReadStatus::EndOfData;
        items_.clear();
        next_ = 0;
        ItemScanner scan(line_);
        for (auto item = scan.next();
             item.kind != ItemScanner::Kind::End && items_.size() < 10; item = scan.next())
          items_.push_back(item.text);
      }
      double& v = out[static_cast<std::size_t>(i - 1)];
      const std::string& text = items_[next_++];
      if (!parse_real(text, v) || !(std::fabs(v) <= MAX_LENGTH)) {
        bad_ = {i, text};
        return ReadStatus::BadValue;
      }
    }
    return ReadStatus::Ok;
  }

  // The value that made the last read fail: its cell and its text.
  struct BadValue {
    int cell = 0;
    std::string text;
  };
  const BadValue& bad_value() const { return bad_; }

 private:
  InputText& file_;
  std::string line_;
  std::vector<std::string> items_;
  std::size_t next_ = 0;
  BadValue bad_;
};

// The messages of one shoreline-type file: too few values, an invalid value.
struct FileStops {
  Msg too_few;
  Msg invalid;
};

// The stop of a shoreline-type file that ends early (or holds a value that
// cannot be used). A file that does not exist reads as empty; its name is
// given first so that the user sees why.
[[noreturn]] void stop_reading(Model& m, const InputText& file, ReadStatus status,
                               const ValueGroups& groups, FileStops stops) {
  if (status == ReadStatus::BadValue) {
    const auto& bad = groups.bad_value();
    stop(m, stops.invalid, {file.name(), std::to_string(bad.cell), bad.text});
  }
  if (file.missing()) report(m, Msg::FileNotFound, {file.name()});
  stop(m, stops.too_few);
}

// The cell widths and the x coordinate of every cell's right edge.
void read_cell_widths(Model& m) {
  A2Cfg& c = m.cfg;
  const int nx = c.NX;
  if (c.DX(1) == -1.0f) {
    c.IDXFILE = 1;
    InputText file;
    std::vector<double> dx(static_cast<std::size_t>(nx), 0.0);
    ReadStatus status = ReadStatus::EndOfData;
    ValueGroups groups(file);
    if (file.open(c.DXFIL, m.io.path_of(c.DXFIL)) != InputText::OpenStatus::Failed) {
      skip_header(file);
      status = ReadStatus::Ok;
      for (int first = 1; status == ReadStatus::Ok && first <= nx; first += 10)
        status = groups.read(first, std::min(first + 9, nx), dx);
    }
    if (status != ReadStatus::Ok)
      stop_reading(m, file, status, groups, {Msg::CellWidthsTooFew, Msg::CellWidthsInvalid});
    for (int i = 1; i <= nx; ++i) {
      c.DX(i) = static_cast<float>(dx[static_cast<std::size_t>(i - 1)]);
      if (c.LENFAC < 0.5f) c.DX(i) *= c.LENFAC;
    }
  }
  // A cell of no width would divide by zero in every gradient; one wider
  // than a shoreline-file length is no coast (its volumes cannot be printed).
  for (int i = 1; i <= nx; ++i) {
    if (!(c.DX(i) > 0.0f)) {
      stop(m, Msg::CellWidthZero);
    }
    if (!(c.DX(i) <= MAX_LENGTH * c.LENFAC)) {
      stop(m, Msg::CellWidthTooLarge);
    }
  }
  c.DX(nx + 1) = c.DX(nx);
  c.XCOORD(1) = c.X0 + c.DX(1);
  for (int i = 2; i <= nx + 1; ++i) c.XCOORD(i) = c.XCOORD(i - 1) + c.DX(i);
}

// The initial shoreline and the regional contour, read in lock-step groups.
void read_shoreline_and_contour(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nx = c.NX;
  const bool contour = c.IREG == ireg::REGIONAL || c.IREG == ireg::FIXED_OFFSHORE;
  std::vector<double> y(static_cast<std::size_t>(nx), 0.0), reg(static_cast<std::size_t>(nx), 0.0);
  skip_header(m.io.shoreline);
  if (contour) skip_header(m.io.regional);
  ValueGroups shoreline(m.io.shoreline), regional(m.io.regional);
  for (int first = c.ISSTART; first <= nx; first += 10) {
    const int last = std::min(first + 9, nx);
    ReadStatus status = shoreline.read(first, last, y);
    if (status != ReadStatus::Ok)
      stop_reading(m, m.io.shoreline, status, shoreline,
                   {Msg::ShorelineTooFew, Msg::ShorelineInvalid});
    if (contour && (status = regional.read(first, last, reg)) != ReadStatus::Ok)
      stop_reading(m, m.io.regional, status, regional, {Msg::ContourTooFew, Msg::ContourInvalid});
  }
  for (int i = 1; i <= nx; ++i) {
    o.Y(i) = y[static_cast<std::size_t>(i - 1)];
    c.YREG(i) = static_cast<float>(reg[static_cast<std::size_t>(i - 1)]);
    if (c.IREG == ireg::FIXED_OFFSHORE) {
      o.YOFF(i) = c.YREG(i);
      c.YREG(i) = 0.0f;
    }
    if (c.LENFAC < 0.5f) {
      o.Y(i) *= c.LENFAC;
      c.YREG(i) *= c.LENFAC;
      if (c.IREG == ireg::FIXED_OFFSHORE) o.YOFF(i) *= c.LENFAC;
    }
  }
}

// The regional contour at wall w (between cells w-1 and w).
float contour_at_wall(const A2Cfg& c, int w) {
  const int nx = c.NX;
  if (w <= 1) return nx >= 2 ? c.YREG(1) + (c.YREG(1) - c.YREG(2)) / 2.0f : c.YREG(1);
  if (w >= nx + 1) return nx >= 2 ? c.YREG(nx) + (c.YREG(nx) - c.YREG(nx - 1)) / 2.0f : c.YREG(nx);
  return (c.YREG(w) + c.YREG(w - 1)) / 2.0f;
}

// The structure positions measured from the regional contour (the run
// summary shows them as given).
void structures_relative_to_contour(Model& m) {
  A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;
  for (int i = 1; i <= dim::MAXGROINS; ++i) s.YDGTMP(i) = s.YGR(i);
  for (int i = 1; i <= dim::MAXNDG; ++i) s.YNDGTMP(i) = s.YNDG(i);
  if (c.IREG == ireg::REGIONAL || c.IREG == ireg::AS_NONE) {
    for (int k = 1; k <= s.NNDG; ++k) s.YNDG(k) -= contour_at_wall(c, s.IXNDG(k));
    for (int k = 1; k <= s.NDGS; ++k) s.YDG(k) -= contour_at_wall(c, s.IXDG(k));
    for (int k = 1; k <= s.NTIP; ++k)
      if (s.IXDB(k) >= 1) s.YDB(k) -= contour_at_wall(c, s.IXDB(k));
    for (int k = 1; k <= s.NGR; ++k) s.YGR(k) -= contour_at_wall(c, s.IXGR(k));
    for (int k = 1; k <= s.NTP; ++k)
      if (s.IXTP(k) >= 1) s.YTP(k) -= contour_at_wall(c, s.IXTP(k));
  }
  for (int k = 1; k <= std::min(s.NDB, dim::MAXBWLIST); ++k) s.TRANBW(k) = s.TRANDB(k);
}

// The shoreline measured from the regional contour; its start, seawardmost
// and landwardmost positions.
void start_shoreline(Model& m) {
  A2Other& o = m.oth;
  for (int i = 1; i <= m.cfg.NX; ++i) {
    o.Y(i) -= m.cfg.YREG(i);
    o.YINIT(i) = o.Y(i);
    o.YMAX(i) = static_cast<float>(o.Y(i));
    o.YMIN(i) = static_cast<float>(o.Y(i));
  }
}

// An interval divided by DT becomes a step count: it must fit an integer.
void check_step_count(Model& m, float ratio, const std::string& interval) {
  if (ratio <= dim::MAXSTEPS) return;
  stop(m, Msg::TooManySteps, {interval});
}

}  // namespace

void setup_run(Model& m, const std::string& executable) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;

  // The grid, the shoreline and contour, and the dates of the wave records.
  read_cell_widths(m);
  read_shoreline_and_contour(m);
  regional_contour_orientation(m);
  // The water level series (breakwaters with computed transmission) and
  // the tidal currents.
  if (m.spd.KTVAR == 1) GETWLIN(m);
  else m.dwl.IWL = 2;
  if (c.ITIDE == 1 && !enough_tidal_points(m, GETTIDIN(m))) o.NOLOOP = 1;
  read_wave_record_dates(m);
  // The clock and every quantity that depends on the time step (the run
  // summary shows the step count).
  start_clock(m);
  check_step_count(m, o.NTSREAL, "THE RUN LENGTH");
  // The head of the print file and the warnings about the input.
  write_banner(m, executable);
  write_run_summary(m);
  warn_zero_wave_height_factor(m);
  warn_series_start(m);
  check_print_dates(m);
  structures_relative_to_contour(m);
  open_column_files(m);

  // Structure preparation.
  setup_groin_codes(m);
  setup_inlet_shorelines(m);
  open_inlet_volume_files(m);
  start_shoreline(m);
  setup_seawall_line(m);
  setup_inlet_flags(m);
  for (int i = 1; i <= c.NX + 1; ++i) m.xrw.DRF(i) = m.xrw.WMDEP(i);
  setup_transport_constants(m);
  setup_windows(m);
  m.walk = make_walk_workspace(m.cfg.NX);

  write_initial_shoreline(m);
  find_start_wave_record(m);

  // The time steps against the input series.
  check_wave_time_step(m);
  check_step_count(m, c.DTSAVE / c.DT, "DTSAVE");
  if (std::fmod(c.DTSAVE * 1000.0f, c.DT * 1000.0f) != 0.0f) stop(m, Msg::DtSaveNotMultiple);
  check_step_count(m, c.DTWAVE / c.DT, "THE WAVE RECORD INTERVAL");

  // The schedules of the beach fills, bypass operations and dredging.
  setup_beach_fills(m);
  setup_bypass_operations(m);
  setup_dredging_events(m);

  setup_structure_states(m);
  if (o.NOLOOP == 0) m.console(FreeRecord() << "Time Simulation begins ...");
}

bool enough_tidal_points(Model& m, int points) {
  const int needed = m.cfg.NX + 1;
  if (points >= needed) return true;
  report(m, Msg::NotEnoughTidalData, {points, needed});
  return false;
}

}  // namespace shoalix
