/*
 * Turns a model that was set up or run into Python dicts and NumPy arrays, and collects a run's
 * records for them. CollectingSink stores each record with its date, ticks and the step that made
 * it; drop_after trims every series back to a step, series_state and set_series_state carry the
 * series whole, and records_dict turns them into hours and records-by-entries arrays. reading and
 * run_description read the model's Io, configuration and structure arrays, dividing lengths by
 * LENFAC to give the input unit. InterruptCheck is called between steps and takes the GIL only
 * once 100 ms have passed.
 */
#include "bindings/run_description.hpp"

#include <pybind11/stl.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "core/sim_time.hpp"
#include "core/text_utils.hpp"
#include "driver/calendar.hpp"
#include "input/config_keys.hpp"
#include "model/model.hpp"

namespace shoalix {
namespace {

// The names the Python side knows the records by, in RecordKind order.
constexpr std::array<const char*, kRecordKinds> kKindNames = {
    "slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx", "breaking_height", "breaking_angle",
    "cross_shore_position", "cross_shore_volume", "sea_level_volume", "sea_level",
    "sea_level_position", "trend_position", "trend_volume", "station_wave"};

// Allocates a one-dimensional NumPy array of v's length and copies the elements into it, so the
// array owns its data and outlives v; an empty vector gives an array of length 0.
template <class T>
py::array_t<T> array_of(const std::vector<T>& v) {
  py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
  std::copy(v.begin(), v.end(), a.mutable_data());
  return a;
}

// The values of a series as an array of records x entries.
py::array_t<double> values_of(const CollectingSink::Series& s) {
  // Rows are records and columns entries; values holds each record's entries one after the other,
  // so a flat copy fills the rows in order. For example, 3 records of 5 entries give 15 values and
  // shape (3, 5); with no records n is 0 and the shape is (0, 0).
  py::array_t<double> values({static_cast<py::ssize_t>(s.dates.size()), static_cast<py::ssize_t>(s.n)});
  std::copy(s.values.begin(), s.values.end(), values.mutable_data());
  return values;
}

// Entries first..last of a one-based array, converted by f.
template <class A, class F>
py::array_t<double> range_of(const A& arr, int first, int last, F f) {
  // arr is indexed one-based through operator(); a last below first, as with a count of 0, gives
  // an empty array.
  std::vector<double> v;
  for (int i = first; i <= last; ++i) v.push_back(static_cast<double>(f(arr(i))));
  return array_of(v);
}

}  // namespace

// Only the listed fields are set; set_up_only, the sink and the interrupt callback are left as
// RunRequest has them.
RunRequest python_run_request(const std::string& config_path,
                              const std::optional<py::bytes>& config_text,
                              const std::string& base_dir, bool write_files,
                              const std::string& executable, const std::string& extra_lines,
                              const std::vector<std::string>& replaced_keys) {
  RunRequest r;
  r.config_path = config_path;
  if (config_text) r.config_text = std::string(*config_text);
  r.base_dir = base_dir;
  r.write_files = write_files;
  r.executable = executable;
  r.extra_lines = extra_lines;
  r.replaced_keys = replaced_keys;
  return r;
}

// FileUse::None falls out of the switch and gives the empty string.
const char* file_use_name(FileUse use) {
  switch (use) {
    case FileUse::Input: return "input";
    case FileUse::Output: return "output";
    case FileUse::None: break;
  }
  return "";
}

// The files a line names come with the path the run opens and whether a
// file is there.
py::dict reading(const Model& m) {
  py::list keys, files;
  // Every applied line goes into keys; only lines that name a file also go into files.
  for (const Io::TakenLine& t : m.io.taken) {
    py::dict k;
    k["line"] = t.line;
    k["key"] = t.key;
    k["value"] = t.value;
    keys.append(k);
    if (t.file.empty()) continue;
    const ConfigKey* key = find_config_key(t.key);
    py::dict f;
    f["key"] = t.key;
    f["line"] = t.line;
    f["use"] = file_use_name(key->file);
    f["item"] = key->file_item;
    f["name"] = t.file;
    f["items"] = t.items;
    const std::string path = m.io.path_of(t.file);
    // The error_code overloads keep a path that cannot be resolved from throwing: absolute then
    // gives an empty path and exists gives false.
    std::error_code ec;
    f["path"] = std::filesystem::absolute(path, ec).lexically_normal().string();
    f["exists"] = std::filesystem::exists(path, ec);
    files.append(f);
  }
  py::list warnings;
  for (const Io::WarningTally& w : m.io.warnings) {
    py::dict d;
    d["text"] = w.first_line;
    d["count"] = w.count;
    warnings.append(d);
  }
  py::dict frame;
  frame["x0"] = static_cast<double>(m.cfg.X0);
  frame["y0"] = static_cast<double>(m.cfg.Y0);
  frame["azimuth"] = static_cast<double>(m.cfg.AZIMUTH);
  frame["crs"] = m.cfg.CRS;
  py::dict d;
  d["keys"] = keys;
  d["files"] = files;
  d["all_lines_taken"] = m.io.all_lines_taken;
  d["missing_files"] = m.io.missing_files;
  d["frame"] = frame;
  d["warnings"] = warnings;
  return d;
}

// In the units of its reports: the input length unit, VOLUNIT, the wave
// height unit.
py::dict run_description(const Model& m, bool finished) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  // Lengths are kept internally scaled by LENFAC; dividing by len gives them back in the input
  // unit.
  const double len = c.LENFAC;
  const auto in_units = [len](double v) { return v / len; };
  const auto same = [](double v) { return v; };
  py::dict d;
  d["title"] = trimmed(c.TITLE);
  d["length_unit"] = c.IUNITS == iunits::METRIC ? "m" : "ft";
  d["volume_unit"] = c.IUNITS == iunits::METRIC ? "m3" : "yd3";
  // Chosen by WAVFAC being exactly 1.0; any other factor is reported as feet.
  d["wave_unit"] = c.WAVFAC == 1.0f ? "m" : "ft";
  d["nx"] = c.NX;
  d["x0"] = static_cast<double>(c.X0);
  d["y0"] = static_cast<double>(c.Y0);
  d["azimuth"] = static_cast<double>(c.AZIMUTH);
  d["crs"] = c.CRS;
  d["start_date"] = c.SIMDATS;
  d["end_date"] = date_at(o, o.TEND);
  d["run_hours"] = hours_of_ticks(o.TEND);
  d["dt"] = hours_of_ticks(o.DTCFGTICKS);
  d["dtsave"] = hours_of_ticks(o.DTSAVETICKS);
  d["adaptive"] = m.adapt.DTADAPT == 1;

  // The grid: cell widths and the x of walls (left edges) and cell centres.
  std::vector<double> dx, x_wall{static_cast<double>(c.X0)}, x_cell;
  // x_wall starts at X0 and gains one entry per cell, NX + 1 in all. With X0 = 0 and three cells
  // of 25, the walls are 0, 25, 50, 75 and the centres 12.5, 37.5, 62.5.
  for (int i = 1; i <= c.NX; ++i) {
    // The width in the input unit as the reader had it (a float division
    // gives back 100 ft from the 30.48 m kept).
    dx.push_back(static_cast<double>(c.DX(i) / c.LENFAC));
    x_wall.push_back(x_wall.back() + dx.back());
    x_cell.push_back(0.5 * (x_wall[static_cast<std::size_t>(i - 1)] + x_wall.back()));
  }
  d["dx"] = array_of(dx);
  d["x_wall"] = array_of(x_wall);
  d["x"] = array_of(x_cell);
  d["regional_contour"] = range_of(c.YREG, 1, c.NX, in_units);
  // The seawall line as set up, on the cells of the seawalls (NaN
  // elsewhere).
  std::vector<double> seawall_pos(static_cast<std::size_t>(c.NX),
                                  std::numeric_limits<double>::quiet_NaN());
  // The seawall count is capped at MAXCELLS and each cell range clamped to 1..NX, so every write
  // stays inside seawall_pos.
  for (int k = 1; k <= std::min(s.NSW, MAXCELLS); ++k)
    for (int i = std::max(s.ISWBEGCELLS(k), 1); i <= std::min(s.ISWENDCELLS(k), c.NX); ++i)
      seawall_pos[static_cast<std::size_t>(i - 1)] = (o.YSIN(i) + c.YREG(i)) / len;
  d["seawall"] = array_of(seawall_pos);

  // Wave stations, in the order of their WAVEID lines.
  py::list stations;
  // The number of open wave files sets the station count; IWBND and WMDEP are read one-based with
  // the same k.
  for (int k = 1; k <= static_cast<int>(m.io.wave.size()); ++k) {
    py::dict st;
    st["cell"] = m.xrw.IWBND(k);
    st["depth"] = static_cast<double>(m.xrw.WMDEP(k)) / len;
    st["file"] = m.io.path_of(m.io.wave[static_cast<std::size_t>(k - 1)].name());
    st["dated"] = m.io.wave_dated[static_cast<std::size_t>(k - 1)] == 1;
    stations.append(st);
  }
  d["stations"] = stations;
  d["wave_records"] = c.NWAVREC;

  // Each structure count is capped by its array dimension, so range_of never reads past the
  // arrays.
  const int nndg = std::min(s.NNDG, dim::MAXNDG);
  d["groin_wall"] = range_of(s.IXNDG, 1, nndg, same);
  d["groin_tip"] = range_of(s.YNDGTMP, 1, nndg, in_units);
  d["groin_permeability"] = range_of(s.PNDG, 1, nndg, same);
  const int ndg = std::min(s.NDG, dim::MAXGROINS);
  d["diffracting_groin_wall"] = range_of(s.IXDG, 1, ndg, same);
  d["diffracting_groin_tip"] = range_of(s.YDGTMP, 1, ndg, in_units);
  const int ndb = std::min(s.NDB, dim::MAXBWLIST);
  d["breakwater_wall1"] = range_of(s.DBI1, 1, ndb, same);
  d["breakwater_wall2"] = range_of(s.DBI2, 1, ndb, same);
  d["breakwater_y1"] = range_of(s.DBY1, 1, ndb, same);
  d["breakwater_y2"] = range_of(s.DBY2, 1, ndb, same);
  const int ninl = std::min(s.NINL, dim::MAXINLETS);
  d["inlet_first_cell"] = range_of(s.IINLS, 1, ninl, same);
  d["inlet_last_cell"] = range_of(s.IINLE, 1, ninl, same);
  d["inlet_left_first_cell"] = range_of(s.IBYPL1, 1, ninl, same);
  d["inlet_left_last_cell"] = range_of(s.IBYPL2, 1, ninl, same);
  d["inlet_right_first_cell"] = range_of(s.IBYPR1, 1, ninl, same);
  d["inlet_right_last_cell"] = range_of(s.IBYPR2, 1, ninl, same);
  // Fills and bypass operations: cells, and periods as given (dates
  // YYYYMMDD, or step numbers below 18000001).
  const int nbf = std::min(s.NBF, dim::MAXFILLS);
  d["fill_first_cell"] = range_of(s.IBFS, 1, nbf, same);
  d["fill_last_cell"] = range_of(s.IBFE, 1, nbf, same);
  d["fill_start"] = range_of(s.BFDATS, 1, nbf, same);
  d["fill_end"] = range_of(s.BFDATE, 1, nbf, same);
  const int nbp = std::min(s.NBP, dim::MAXBYPASS);
  d["bypass_first_cell"] = range_of(s.IBPS, 1, nbp, same);
  d["bypass_last_cell"] = range_of(s.IBPE, 1, nbp, same);
  d["bypass_start"] = range_of(s.BPDATS, 1, nbp, same);
  d["bypass_end"] = range_of(s.BPDATE, 1, nbp, same);
  // The rate as given, volume unit per hour over the cell range (the set-up
  // made it m3 per hour per metre of shore).
  const double ydfac3 = static_cast<double>(c.YDFAC) * c.YDFAC * c.YDFAC;
  std::vector<double> rates;
  for (int k = 1; k <= nbp; ++k) {
    double length = 0.0;
    // Sums the widths of the bypass cells, clamped to 1..NX; the rate per length times this
    // length, divided by YDFAC cubed, gives a volume per hour over the range.
    for (int i = std::max(s.IBPS(k), 1); i <= std::min(s.IBPE(k), c.NX); ++i) length += c.DX(i);
    rates.push_back(s.QBP(k) * length / ydfac3);
  }
  d["bypass_rate"] = array_of(rates);

  // Only a finished run has meaningful extremes and sums; HSUM and ZBSSUM are read over NX + 1
  // entries, one per wall.
  if (finished) {
    const auto position = [&](const Array1<float>& y) {
      std::vector<double> v;
      for (int i = 1; i <= c.NX; ++i)
        v.push_back((static_cast<double>(c.YREG(i)) + static_cast<double>(y(i))) / len);
      return array_of(v);
    };
    d["seawardmost"] = position(o.YMAX);
    d["landwardmost"] = position(o.YMIN);
    d["mean_breaking_height"] = range_of(o.HSUM, 1, c.NX + 1, same);
    d["mean_breaking_angle"] = range_of(o.ZBSSUM, 1, c.NX + 1, same);
  }
  return d;
}

void CollectingSink::record(const RecordView& r) {
  Series& s = series[static_cast<std::size_t>(r.kind)];
  s.dates.push_back(r.date);
  s.times.push_back(r.time);
  // The step comes from the model's IT at the moment of the record, or 0 when the sink has no
  // model.
  s.steps.push_back(model_ != nullptr ? model_->cfg.IT : 0);
  s.values.insert(s.values.end(), r.values, r.values + r.n);
  // n is overwritten by every record, so a kind's values stay a clean grid only while all its
  // records carry the same entry count.
  s.n = r.n;
}

void CollectingSink::drop_after(int step) {
  for (Series& s : series) {
    std::size_t keep = 0;
    while (keep < s.steps.size() && s.steps[keep] <= step) ++keep;
    s.dates.resize(keep);
    s.times.resize(keep);
    s.steps.resize(keep);
    // values is cut to the same record count times the entries per record.
    s.values.resize(keep * static_cast<std::size_t>(s.n));
  }
}

// at() throws std::out_of_range for a kind outside 0..kRecordKinds-1.
const char* record_kind_name(int kind) { return kKindNames.at(static_cast<std::size_t>(kind)); }

py::dict records_dict(const CollectingSink& sink) {
  py::dict records;
  for (int k = 0; k < kRecordKinds; ++k) {
    const CollectingSink::Series& s = sink.series[static_cast<std::size_t>(k)];
    py::dict d;
    d["dates"] = array_of(s.dates);
    std::vector<double> hours;
    // A negative tick marks the mean annual transports and becomes -1 hours.
    for (std::int64_t t : s.times) hours.push_back(t < 0 ? -1.0 : hours_of_ticks(t));
    d["hours"] = array_of(hours);
    d["values"] = values_of(s);
    records[record_kind_name(k)] = d;
  }
  return records;
}

// Unlike records_dict, keeps raw ticks and steps so that set_series_state can rebuild the sink
// exactly.
py::dict series_state(const CollectingSink& sink) {
  py::dict out;
  for (int k = 0; k < kRecordKinds; ++k) {
    const CollectingSink::Series& s = sink.series[static_cast<std::size_t>(k)];
    py::dict d;
    d["dates"] = array_of(s.dates);
    d["times"] = array_of(s.times);
    d["steps"] = array_of(s.steps);
    d["values"] = values_of(s);
    out[record_kind_name(k)] = d;
  }
  return out;
}

void set_series_state(CollectingSink& sink, const py::dict& state) {
  // Built in a local array and moved in only after every kind is read and checked, so a failed
  // cast or a mismatch leaves the sink unchanged.
  std::array<CollectingSink::Series, kRecordKinds> series;
  for (int k = 0; k < kRecordKinds; ++k) {
    const py::dict d = state[record_kind_name(k)].cast<py::dict>();
    CollectingSink::Series& s = series[static_cast<std::size_t>(k)];
    s.dates = d["dates"].cast<std::vector<int>>();
    s.times = d["times"].cast<std::vector<std::int64_t>>();
    s.steps = d["steps"].cast<std::vector<int>>();
    // forcecast converts any numeric array to C-ordered doubles, so the data can be copied flat.
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>(d["values"]);
    // The values must be two-dimensional, and dates, times, steps and value rows must all have the
    // same count.
    if (values.ndim() != 2 || static_cast<std::size_t>(values.shape(0)) != s.dates.size() ||
        s.times.size() != s.dates.size() || s.steps.size() != s.dates.size())
      throw std::invalid_argument("records that do not fit together");
    // Entries per record come from the column count of the values array.
    s.n = static_cast<int>(values.shape(1));
    s.values.assign(values.data(), values.data() + values.size());
  }
  sink.series = std::move(series);
}

bool InterruptCheck::operator()() {
  const auto now = std::chrono::steady_clock::now();
  // next_ starts at the clock's zero point, so the first call always checks; later calls return at
  // once until 100 ms have passed.
  if (now < next_) return false;
  next_ = now + std::chrono::milliseconds(100);
  // Signal handling and the cancel object are Python calls, which need the GIL.
  py::gil_scoped_acquire gil;
  // PyErr_CheckSignals runs the Python handlers and returns nonzero when one raised, with that
  // exception left set.
  if (PyErr_CheckSignals() != 0) {
    // The exception stays set in this thread until the run has ended.
    signalled_ = true;
    return true;
  }
  // With no cancel object only signals can stop the run.
  if (cancel_.is_none()) return false;
  try {
    return cancel_.attr("is_set")().cast<bool>();
  } catch (py::error_already_set&) {
    // An error raised by is_set is taken as a request to stop.
    return true;
  }
}

}  // namespace shoalix
