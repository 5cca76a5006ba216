// The compiled part of the Python package: `shoalix._core`. It runs one
// simulation through the library's run entry, collects the records the
// column-file writers form, and hands them back as arrays with what a
// dataset needs to label them. It does no model work of its own.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/sim_time.hpp"
#include "core/text_utils.hpp"
#include "driver/run.hpp"
#include "model/model.hpp"
#include "model/record_sink.hpp"

namespace py = pybind11;

namespace shoalix {
namespace {

// The names the Python side knows the records by, in RecordKind order.
constexpr std::array<const char*, kRecordKinds> kKindNames = {
    "slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx", "breaking_height", "breaking_angle",
    "cross_shore_position", "cross_shore_volume", "sea_level_volume", "sea_level",
    "sea_level_position", "trend_position", "trend_volume"};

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

// Grid, units and structures of the finished run, in the units of its
// reports (the input length unit, VOLUNIT, the wave height unit).
py::dict run_description(const Model& m) {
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
  d["azimuth"] = static_cast<double>(c.AZIMUTH);
  d["start_date"] = c.SIMDATS;
  d["end_date"] = c.SIMDATE;
  d["dx"] = range_of(c.DX, 1, c.NX, in_units);
  d["regional_contour"] = range_of(c.YREG, 1, c.NX, in_units);
  // The seawall line as set up, on the cells of the seawalls (NaN
  // elsewhere).
  std::vector<double> seawall_pos(static_cast<std::size_t>(c.NX),
                                  std::numeric_limits<double>::quiet_NaN());
  for (int k = 1; k <= std::min(s.NSW, MAXCELLS); ++k)
    for (int i = std::max(s.ISWBEGCELLS(k), 1); i <= std::min(s.ISWENDCELLS(k), c.NX); ++i)
      seawall_pos[static_cast<std::size_t>(i - 1)] = (o.YSIN(i) + c.YREG(i)) / len;
  d["seawall"] = array_of(seawall_pos);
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
  return d;
}

// run(config_path, config_text, base_dir, write_files) -> dict
py::dict run_model(const std::string& config_path, std::optional<py::bytes> config_text,
                   const std::string& base_dir, bool write_files) {
  RunRequest r;
  r.config_path = config_path;
  if (config_text) r.config_text = std::string(*config_text);
  r.base_dir = base_dir;
  r.write_files = write_files;
  r.executable = "shoalix.run";
  CollectingSink sink;
  r.sink = &sink;
  std::ostringstream console;
  auto model = std::make_unique<Model>(console);
  std::string error;
  int status = 0;
  {
    // The run touches no Python object: other threads run meanwhile.
    py::gil_scoped_release release;
    status = run(*model, r, error);
  }
  py::dict out;
  out["status"] = status;
  out["error"] = error;
  out["console"] = console.str();
  if (status == 0) {
    py::dict records;
    for (int k = 0; k < kRecordKinds; ++k)
      records[kKindNames[static_cast<std::size_t>(k)]] = series_dict(sink.series[static_cast<std::size_t>(k)]);
    out["records"] = records;
    out["run"] = run_description(*model);
  }
  return out;
}

}  // namespace
}  // namespace shoalix

PYBIND11_MODULE(_core, mod) {
  mod.doc() = "Shoalix one-line shoreline model: the compiled run entry";
  mod.attr("version") = SHOALIX_VERSION;
  mod.def("run", &shoalix::run_model, py::arg("config_path"), py::arg("config_text") = py::none(),
          py::arg("base_dir") = "", py::arg("write_files") = false,
          "Runs one simulation; returns its status, error line, console text, records and "
          "the description of its grid, units and structures.");
}
