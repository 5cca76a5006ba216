// What the Python module hands back about a run: the records it made, what
// its reader took, and the description of a run that was set up (grid,
// units, dates, stations, structures). Shared by the whole runs of
// `shoalix._core.run` and the stepped model; it does no model work.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/run.hpp"
#include "input/config_keys.hpp"
#include "model/record_sink.hpp"

namespace shoalix {

struct Model;

namespace py = pybind11;

// Every record of a run, by kind, as it arrives (no text formed), each with
// the step that made it, so that records past a state taken up again can
// be dropped.
class CollectingSink : public RecordSink {
 public:
  struct Series {
    std::vector<int> dates;
    std::vector<std::int64_t> times;  // ticks from 00:00 of the start date (-1: the means)
    std::vector<int> steps;           // the step in which the record was made
    std::vector<double> values;
    int n = 0;
  };
  // `m` is asked for the step number of each record (nullptr: 0).
  explicit CollectingSink(const Model* m = nullptr) : model_(m) {}
  void record(const RecordView& r) override;
  // Drops the records made after step `step`.
  void drop_after(int step);

  std::array<Series, kRecordKinds> series;

 private:
  const Model* model_;
};

// The name of a kind of record on the Python side.
const char* record_kind_name(int kind);

// The records by kind name: dates, hours from 00:00 of the start date (-1:
// the mean annual transports of the end of the run) and values (records x
// entries).
py::dict records_dict(const CollectingSink& sink);
// Every series whole, for a copy of the sink (ticks and steps included),
// and a sink's series set from such a dict.
py::dict series_state(const CollectingSink& sink);
void set_series_state(CollectingSink& sink, const py::dict& state);

// The request of a run from Python: the configuration (its text in place
// of the file when given), the folder of its files, whether files are
// written, the override lines and the keys they replace; `executable` is
// named in the banner.
RunRequest python_run_request(const std::string& config_path,
                              const std::optional<py::bytes>& config_text,
                              const std::string& base_dir, bool write_files,
                              const std::string& executable, const std::string& extra_lines,
                              const std::vector<std::string>& replaced_keys);

// "input", "output" or "" for the file a key names.
const char* file_use_name(FileUse use);

// What the reader took, whatever became of the run: every line it applied,
// the files they name, the frame, and the warnings written so far.
py::dict reading(const Model& m);

// Grid, units, dates, stations and structures of a run that was set up, in
// the units of its reports; with `finished`, also the extremes and means of
// the whole run.
py::dict run_description(const Model& m, bool finished);

// Asked by a run between steps: at most every 100 ms it takes the GIL, lets
// Python handle its signals (Ctrl-C) and asks `cancel` (an object with
// is_set(), or None).
class InterruptCheck {
 public:
  explicit InterruptCheck(py::object cancel) : cancel_(std::move(cancel)) {}
  bool operator()();
  // Python raised an exception in a signal handler (KeyboardInterrupt); it
  // stays set in this thread.
  bool signalled() const { return signalled_; }

 private:
  py::object cancel_;
  std::chrono::steady_clock::time_point next_{};
  bool signalled_ = false;
};

}  // namespace shoalix
