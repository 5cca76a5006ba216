#include "bindings/stepped_model.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/run_description.hpp"
#include "core/text_utils.hpp"
#include "driver/run.hpp"
#include "driver/stepper.hpp"
#include "model/model.hpp"

namespace py = pybind11;

namespace shoalix {
namespace {

// One run taken step by step: its model, console, records and stepper. A
// model is stepped by one thread at a time: a call while another thread's
// call is under way raises RuntimeError (waiting for it could deadlock on
// the GIL, which the stepping thread takes for its interrupt checks).
class SteppedModel {
 public:
  SteppedModel(const std::string& config_path, std::optional<py::bytes> config_text,
               const std::string& base_dir, bool write_files, const std::string& extra_lines,
               const std::vector<std::string>& replaced_keys)
      : model_(std::make_unique<Model>(console_)),
        sink_(model_.get()),
        stepper_(*model_),
        request_(python_run_request(config_path, config_text, base_dir, write_files,
                                    "shoalix.Model", extra_lines, replaced_keys)) {
    request_.sink = &sink_;
  }

  void initialize() {
    Busy busy(*this);
    py::gil_scoped_release release;
    stepper_.initialize(request_);
  }

  // Steps `n` times (fewer at the end); false when `cancel` ended it early.
  bool update_steps(int n, py::object cancel) {
    Busy busy(*this);
    return stepping(std::move(cancel), [&](const std::function<bool()>& interrupted) {
      return stepper_.update_steps(n, interrupted);
    });
  }

  // Steps until `hours` after 00:00 of the start date (or later, where a
  // step ends); false when `cancel` ended it early.
  bool update_until(double hours, py::object cancel) {
    Busy busy(*this);
    return stepping(std::move(cancel), [&](const std::function<bool()>& interrupted) {
      return stepper_.update_until(hours, interrupted);
    });
  }

  void finalize() {
    Busy busy(*this);
    const bool at_end = stepper_.at_end();
    py::gil_scoped_release release;
    stepper_.finalize();
    finished_ = at_end;
  }

  py::array_t<double> get_value(const std::string& name) {
    Busy busy(*this);
    py::array_t<double> out(stepper_.get_grid_size(stepper_.get_var_grid(name)));
    stepper_.get_value(name, out.mutable_data());
    return out;
  }

  // Into `dest`, a writable contiguous float64 array of the variable's size.
  void get_value_into(const std::string& name, py::array dest) {
    Busy busy(*this);
    const int n = stepper_.get_grid_size(stepper_.get_var_grid(name));
    if (!dest.dtype().is(py::dtype::of<double>()) || !(dest.flags() & py::array::c_style) ||
        !dest.writeable() || dest.size() != n)
      throw py::value_error("get_value(" + name + ", dest): dest must be a writable contiguous "
                            "float64 array of " + std::to_string(n) + " values");
    stepper_.get_value(name, static_cast<double*>(dest.mutable_data()));
  }

  void set_value(const std::string& name,
                 py::array_t<double, py::array::c_style | py::array::forcecast> src) {
    Busy busy(*this);
    const int n = stepper_.get_grid_size(stepper_.get_var_grid(name));
    if (src.size() != n)
      throw py::value_error(name + " takes " + std::to_string(n) + " values, not " +
                            std::to_string(src.size()));
    try {
      stepper_.set_value(name, src.data());
    } catch (const InvalidValue& e) {
      // The input checks' own line, without its mark, as a stopped run
      // gives its message.
      std::string text = e.what();
      if (text.rfind("ERROR:", 0) == 0) text.erase(0, 6);
      text.erase(0, text.find_first_not_of(' '));
      throw py::value_error(trimmed(text));
    }
  }

  py::bytes save_state() {
    Busy busy(*this);
    std::string bytes;
    {
      py::gil_scoped_release release;
      bytes = stepper_.save_state();
    }
    return py::bytes(bytes);
  }

  // The state taken up; the records made after its step are dropped.
  void restore_state(const py::bytes& bytes) {
    Busy busy(*this);
    const std::string_view view(bytes);
    {
      py::gil_scoped_release release;
      stepper_.restore_state(view);
    }
    sink_.drop_after(model_->cfg.IT);
  }

  // The outcome so far, in the form of a whole run's result: status, the
  // "ERROR: " line, the console, what the reader took, and for a run set
  // up its description and records.
  py::dict result() {
    Busy busy(*this);
    py::dict out;
    out["status"] = stepper_.status();
    out["error"] = stepper_.error();
    out["console"] = console_.str();
    out["interrupted"] = false;
    out["read"] = reading(*model_);
    if (stepper_.is_set_up()) {
      out["run"] = run_description(*model_, finished_);
      out["records"] = records_dict(sink_);
    }
    return out;
  }

  // What the reader took; the description of the run (set up).
  py::dict read() {
    Busy busy(*this);
    return reading(*model_);
  }
  py::dict description() {
    Busy busy(*this);
    return run_description(*model_, finished_);
  }

  py::dict records() {
    Busy busy(*this);
    return records_dict(sink_);
  }
  py::dict series() {
    Busy busy(*this);
    return series_state(sink_);
  }
  void set_series(const py::dict& state) {
    Busy busy(*this);
    set_series_state(sink_, state);
  }

  // The warnings written so far, each {"text", "count"}; their number.
  py::list warnings() {
    Busy busy(*this);
    return reading(*model_)["warnings"];
  }
  int warning_count() const { return static_cast<int>(model_->io.warnings.size()); }
  std::string console() const { return console_.str(); }

  // f(stepper) with the model held by this thread.
  template <class F>
  auto with(F f) {
    Busy busy(*this);
    return f(stepper_);
  }
  bool finished() const { return finished_; }

 private:
  class Busy {
   public:
    explicit Busy(SteppedModel& s) : lock_(s.busy_, std::try_to_lock) {
      if (!lock_.owns_lock())
        throw std::runtime_error("the model is in use by another thread");
    }

   private:
    std::unique_lock<std::mutex> lock_;
  };

  template <class F>
  bool stepping(py::object cancel, F step) {
    InterruptCheck check(std::move(cancel));
    bool completed = true;
    {
      py::gil_scoped_release release;
      completed = step([&check] { return check(); });
    }
    // Ctrl-C: the KeyboardInterrupt that Python raised in the check.
    if (check.signalled() && PyErr_Occurred() != nullptr) throw py::error_already_set();
    return completed;
  }

  std::ostringstream console_;
  std::unique_ptr<Model> model_;
  CollectingSink sink_;
  Stepper stepper_;
  RunRequest request_;
  std::mutex busy_;
  bool finished_ = false;  // finalized at the end of the run
};

// A call that reads the stepper, as a function of the bound class.
template <class R, class... A>
auto forwarded(R (Stepper::*f)(A...) const) {
  return [f](SteppedModel& s, A... args) -> R {
    return s.with([&](Stepper& t) { return (t.*f)(args...); });
  };
}

}  // namespace

void bind_stepped_model(py::module_& mod) {
  py::register_exception<RunStopped>(mod, "RunStopped", PyExc_RuntimeError);
  using S = SteppedModel;
  py::class_<S>(mod, "Stepper",
                "A run taken step by step (the library's Stepper): set-up, steps, values read and "
                "written between steps, the state as bytes, the records made so far.")
      .def(py::init<const std::string&, std::optional<py::bytes>, const std::string&, bool,
                    const std::string&, const std::vector<std::string>&>(),
           py::arg("config_path"), py::arg("config_text") = py::none(), py::arg("base_dir") = "",
           py::arg("write_files") = false, py::arg("extra_lines") = "",
           py::arg("replaced_keys") = std::vector<std::string>{})
      .def("initialize", &S::initialize)
      .def("update_steps", &S::update_steps, py::arg("n"), py::arg("cancel") = py::none())
      .def("update_until", &S::update_until, py::arg("hours"), py::arg("cancel") = py::none())
      .def("finalize", &S::finalize)
      .def("get_value", &S::get_value, py::arg("name"))
      .def("get_value_into", &S::get_value_into, py::arg("name"), py::arg("dest"))
      .def("set_value", &S::set_value, py::arg("name"), py::arg("values"))
      .def("save_state", &S::save_state)
      .def("restore_state", &S::restore_state, py::arg("state"))
      .def("result", &S::result)
      .def("read", &S::read)
      .def("description", &S::description)
      .def("records", &S::records)
      .def("series", &S::series)
      .def("set_series", &S::set_series, py::arg("state"))
      .def("warnings", &S::warnings)
      .def("warning_count", &S::warning_count)
      .def("console", &S::console)
      .def("finished", &S::finished)
      .def("status", forwarded(&Stepper::status))
      .def("at_end", forwarded(&Stepper::at_end))
      .def("finalized", forwarded(&Stepper::finalized))
      .def("stopped", forwarded(&Stepper::stopped))
      .def("error", [](S& s) { return s.with([](Stepper& t) { return std::string(t.error()); }); })
      .def("is_set_up", forwarded(&Stepper::is_set_up))
      .def("get_start_time", forwarded(&Stepper::get_start_time))
      .def("get_end_time", forwarded(&Stepper::get_end_time))
      .def("get_current_time", forwarded(&Stepper::get_current_time))
      .def("get_time_step", forwarded(&Stepper::get_time_step))
      .def("get_time_units", forwarded(&Stepper::get_time_units))
      .def("get_start_date", forwarded(&Stepper::get_start_date))
      .def("get_current_date", forwarded(&Stepper::get_current_date))
      .def("time_of_date", forwarded(&Stepper::time_of_date), py::arg("date"))
      .def("get_steps_taken", forwarded(&Stepper::get_steps_taken))
      .def("get_input_var_names", forwarded(&Stepper::get_input_var_names))
      .def("get_output_var_names", forwarded(&Stepper::get_output_var_names))
      .def("get_var_units", forwarded(&Stepper::get_var_units), py::arg("name"))
      .def("get_var_grid", forwarded(&Stepper::get_var_grid), py::arg("name"))
      .def("get_var_itemsize", forwarded(&Stepper::get_var_itemsize), py::arg("name"))
      .def("get_var_nbytes", forwarded(&Stepper::get_var_nbytes), py::arg("name"))
      .def("get_var_location", forwarded(&Stepper::get_var_location), py::arg("name"))
      .def("get_grid_rank", forwarded(&Stepper::get_grid_rank), py::arg("grid"))
      .def("get_grid_size", forwarded(&Stepper::get_grid_size), py::arg("grid"))
      .def("get_grid_type", forwarded(&Stepper::get_grid_type), py::arg("grid"))
      .def("get_grid_x", forwarded(&Stepper::get_grid_x), py::arg("grid"));
}

}  // namespace shoalix
