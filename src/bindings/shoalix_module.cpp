// The compiled part of the Python package: `shoalix._core`. It runs one
// simulation through the library's run entry, collects the records the
// column-file writers form, and hands them back as arrays with what the
// model read: the configuration's lines as the reader took them, the files
// they name, the frame, units, grid, stations, structures and dates of the
// run, and its warnings. It does no model work of its own.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/sim_time.hpp"
#include "core/text_utils.hpp"
#include "driver/calendar.hpp"
#include "driver/run.hpp"
#include "input/config_keys.hpp"
#include "input/getcfg.hpp"
#include "model/model.hpp"
#include "model/record_sink.hpp"

namespace py = pybind11;

namespace shoalix {
namespace {

// The names the Python side knows the records by, in RecordKind order.
constexpr std::array<const char*, kRecordKinds> kKindNames = {
    "slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx", "breaking_height", "breaking_angle",
    "cross_shore_position", "cross_shore_volume", "sea_level_volume", "sea_level",
    "sea_level_position", "trend_position", "trend_volume", "station_wave"};

// Every record of a run, by kind, as it arrives (no text formed).
class CollectingSink : public RecordSink {
 public:
  struct Series {
    std::vector<int> dates;
    std::vector<std::int64_t> times;
    std::vector<double> values;
    int n = 0;
  };
  void record(const RecordView& r) override {
    Series& s = series[static_cast<std::size_t>(r.kind)];
    s.dates.push_back(r.date);
    s.times.push_back(r.time);
    s.values.insert(s.values.end(), r.values, r.values + r.n);
    s.n = r.n;
  }
  std::array<Series, kRecordKinds> series;
};

template <class T>
py::array_t<T> array_of(const std::vector<T>& v) {
  py::array_t<T> a(static_cast<py::ssize_t>(v.size()));
  std::copy(v.begin(), v.end(), a.mutable_data());
  return a;
}

// Entries first..last of a one-based array, converted by f.
template <class A, class F>
py::array_t<double> range_of(const A& arr, int first, int last, F f) {
  std::vector<double> v;
  for (int i = first; i <= last; ++i) v.push_back(static_cast<double>(f(arr(i))));
  return array_of(v);
}

py::dict series_dict(const CollectingSink::Series& s) {
  py::dict d;
  d["dates"] = array_of(s.dates);
  // Hours from 00:00 of the start date (-1: the mean annual transports).
  std::vector<double> hours;
  for (std::int64_t t : s.times) hours.push_back(t < 0 ? -1.0 : hours_of_ticks(t));
  d["hours"] = array_of(hours);
  py::array_t<double> values({static_cast<py::ssize_t>(s.dates.size()), static_cast<py::ssize_t>(s.n)});
  std::copy(s.values.begin(), s.values.end(), values.mutable_data());
  d["values"] = values;
  return d;
}

const char* file_use_name(FileUse use) {
  switch (use) {
    case FileUse::Input: return "input";
    case FileUse::Output: return "output";
    case FileUse::None: break;
  }
  return "";
}

// What the reader took, whatever became of the run: every line it applied,
// the files they name (with the path the run opens and whether a file is
// there), the frame, and the warnings written so far.
py::dict reading(const Model& m) {
  py::list keys, files;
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
  py::dict d;
  d["keys"] = keys;
  d["files"] = files;
  d["all_lines_taken"] = m.io.all_lines_taken;
  d["missing_files"] = m.io.missing_files;
  d["frame"] = frame;
  d["warnings"] = warnings;
  return d;
}

// Grid, units, dates, stations and structures of a run that was set up, in
// the units of its reports (the input length unit, VOLUNIT, the wave height
// unit); with `finished`, also the extremes and means of the whole run.
py::dict run_description(const Model& m, bool finished) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  const double len = c.LENFAC;
  const auto in_units = [len](double v) { return v / len; };
  const auto same = [](double v) { return v; };
  py::dict d;
  d["title"] = trimmed(c.TITLE);
  d["length_unit"] = c.IUNITS == iunits::METRIC ? "m" : "ft";
  d["volume_unit"] = c.IUNITS == iunits::METRIC ? "m3" : "yd3";
  d["wave_unit"] = c.WAVFAC == 1.0f ? "m" : "ft";
  d["nx"] = c.NX;
  d["x0"] = static_cast<double>(c.X0);
  d["y0"] = static_cast<double>(c.Y0);
  d["azimuth"] = static_cast<double>(c.AZIMUTH);
  d["start_date"] = c.SIMDATS;
  d["end_date"] = date_at(o, o.TEND);
  d["run_hours"] = hours_of_ticks(o.TEND);
  d["dt"] = hours_of_ticks(o.DTCFGTICKS);
  d["dtsave"] = hours_of_ticks(o.DTSAVETICKS);
  d["adaptive"] = m.adapt.DTADAPT == 1;

  // The grid: cell widths and the x of walls (left edges) and cell centres.
  std::vector<double> dx, x_wall{static_cast<double>(c.X0)}, x_cell;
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
  for (int k = 1; k <= std::min(s.NSW, MAXCELLS); ++k)
    for (int i = std::max(s.ISWBEGCELLS(k), 1); i <= std::min(s.ISWENDCELLS(k), c.NX); ++i)
      seawall_pos[static_cast<std::size_t>(i - 1)] = (o.YSIN(i) + c.YREG(i)) / len;
  d["seawall"] = array_of(seawall_pos);

  // Wave stations, in the order of their WAVEID lines.
  py::list stations;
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
    for (int i = std::max(s.IBPS(k), 1); i <= std::min(s.IBPE(k), c.NX); ++i) length += c.DX(i);
    rates.push_back(s.QBP(k) * length / ydfac3);
  }
  d["bypass_rate"] = array_of(rates);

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

// Asked by the run between steps: at most every 100 ms it takes the GIL,
// lets Python handle its signals (Ctrl-C) and asks `cancel` (an object with
// is_set(), or None).
class InterruptCheck {
 public:
  explicit InterruptCheck(py::object cancel) : cancel_(std::move(cancel)) {}
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + std::chrono::milliseconds(100);
    py::gil_scoped_acquire gil;
    if (PyErr_CheckSignals() != 0) {
      // The exception stays set in this thread until the run has ended.
      signalled_ = true;
      return true;
    }
    if (cancel_.is_none()) return false;
    try {
      return cancel_.attr("is_set")().cast<bool>();
    } catch (py::error_already_set&) {
      return true;
    }
  }
  bool signalled() const { return signalled_; }
  bool asked() const { return next_.time_since_epoch().count() != 0; }

 private:
  py::object cancel_;
  std::chrono::steady_clock::time_point next_{};
  bool signalled_ = false;
};

// run(config_path, config_text, base_dir, write_files, extra_lines,
//     replaced_keys, set_up_only, cancel) -> dict
py::dict run_model(const std::string& config_path, std::optional<py::bytes> config_text,
                   const std::string& base_dir, bool write_files, const std::string& extra_lines,
                   const std::vector<std::string>& replaced_keys, bool set_up_only,
                   py::object cancel) {
  RunRequest r;
  r.config_path = config_path;
  if (config_text) r.config_text = std::string(*config_text);
  r.base_dir = base_dir;
  r.write_files = write_files;
  r.executable = "shoalix.run";
  r.extra_lines = extra_lines;
  r.replaced_keys = replaced_keys;
  r.set_up_only = set_up_only;
  CollectingSink sink;
  r.sink = &sink;
  InterruptCheck check(std::move(cancel));
  r.interrupted = [&check] { return check(); };
  std::ostringstream console;
  auto model = std::make_unique<Model>(console);
  std::string error;
  int status = 0;
  {
    // The run touches no Python object but in the interrupt check, which
    // takes the GIL: other threads run meanwhile.
    py::gil_scoped_release release;
    status = run(*model, r, error);
  }
  // Ctrl-C: the KeyboardInterrupt that Python raised in the check.
  if (check.signalled() && PyErr_Occurred() != nullptr) throw py::error_already_set();
  py::dict out;
  out["status"] = status;
  out["error"] = error;
  out["console"] = console.str();
  out["interrupted"] = status != 0 && error.find("Run interrupted") != std::string::npos;
  out["read"] = reading(*model);
  if (status == 0) {
    out["run"] = run_description(*model, !set_up_only);
    if (!set_up_only) {
      py::dict records;
      for (int k = 0; k < kRecordKinds; ++k)
        records[kKindNames[static_cast<std::size_t>(k)]] =
            series_dict(sink.series[static_cast<std::size_t>(k)]);
      out["records"] = records;
    }
  }
  return out;
}

// read_keys(config_path, config_text, base_dir, extra_lines, replaced_keys)
// -> dict: only the configuration reader, which takes the lines and opens
// the input files it names; no checks beyond its own.
py::dict read_keys(const std::string& config_path, std::optional<py::bytes> config_text,
                   const std::string& base_dir, const std::string& extra_lines,
                   const std::vector<std::string>& replaced_keys) {
  std::ostringstream console;
  auto model = std::make_unique<Model>(console);
  Io& io = model->io;
  if (config_text) io.config_text = std::string(*config_text);
  io.base_dir = base_dir;
  io.extra_lines = extra_lines;
  io.replaced_keys = replaced_keys;
  io.write_files = false;
  std::string error;
  {
    py::gil_scoped_release release;
    try {
      GETCFG(*model, config_path);
    } catch (const FatalError& e) {
      error = e.what();
    }
  }
  py::dict out;
  out["error"] = error;
  out["console"] = console.str();
  out["read"] = reading(*model);
  return out;
}

py::list key_table() {
  py::list out;
  for (const ConfigKey& k : config_keys()) {
    py::dict d;
    d["name"] = k.name;
    d["form"] = value_form_name(k.form);
    d["topic"] = k.topic;
    d["default"] = k.default_value;
    d["extension"] = k.extension;
    d["file"] = file_use_name(k.file);
    d["file_item"] = k.file_item;
    out.append(d);
  }
  return out;
}

py::object nearest_key(const std::string& name) {
  std::string upper = name;
  UPCASE(upper, static_cast<int>(upper.size()));
  const ConfigKey* k = nearest_config_key(upper);
  if (k == nullptr) return py::none();
  return py::str(k->name);
}

}  // namespace
}  // namespace shoalix

PYBIND11_MODULE(_core, mod) {
  mod.doc() = "Shoalix one-line shoreline model: the compiled run entry";
  mod.attr("version") = SHOALIX_VERSION;
  mod.def("run", &shoalix::run_model, py::arg("config_path"), py::arg("config_text") = py::none(),
          py::arg("base_dir") = "", py::arg("write_files") = false, py::arg("extra_lines") = "",
          py::arg("replaced_keys") = std::vector<std::string>{}, py::arg("set_up_only") = false,
          py::arg("cancel") = py::none(),
          "Runs one simulation (or only its set-up); returns its status, error line, console "
          "text, what the reader took, and for a run that was set up its grid, units, dates, "
          "stations and structures, with the records of a whole run.");
  mod.def("read_keys", &shoalix::read_keys, py::arg("config_path"),
          py::arg("config_text") = py::none(), py::arg("base_dir") = "",
          py::arg("extra_lines") = "", py::arg("replaced_keys") = std::vector<std::string>{},
          "The configuration reader alone: the lines it took, the files they name, the frame.");
  mod.def("keys", &shoalix::key_table, "The configuration keys: name, form, topic, default, "
                                       "extension, the file a key names and where.");
  mod.def("nearest_key", &shoalix::nearest_key, py::arg("name"),
          "The key nearest to a name that is no key, or None when none is close.");
}
