// The compiled part of the Python package: `shoalix._core`. It runs one
// simulation through the library's run entry, collects the records the
// column-file writers form, and hands them back as arrays with what the
// model read: the configuration's lines as the reader took them, the files
// they name, the frame, units, grid, stations, structures and dates of the
// run, and its warnings (bindings/run_description.hpp). A run taken step by
// step is the class `Stepper` (bindings/stepped_model.hpp). It does no model
// work of its own.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bindings/run_description.hpp"
#include "bindings/stepped_model.hpp"
#include "core/errors.hpp"
#include "core/text_utils.hpp"
#include "driver/run.hpp"
#include "input/config_keys.hpp"
#include "input/getcfg.hpp"
#include "model/model.hpp"

namespace py = pybind11;

namespace shoalix {
namespace {

// run(config_path, config_text, base_dir, write_files, extra_lines,
//     replaced_keys, set_up_only, cancel) -> dict
py::dict run_model(const std::string& config_path, std::optional<py::bytes> config_text,
                   const std::string& base_dir, bool write_files, const std::string& extra_lines,
                   const std::vector<std::string>& replaced_keys, bool set_up_only,
                   py::object cancel) {
  RunRequest r = python_run_request(config_path, config_text, base_dir, write_files,
                                    "shoalix.run", extra_lines, replaced_keys);
  r.set_up_only = set_up_only;
  std::ostringstream console;
  auto model = std::make_unique<Model>(console);
  CollectingSink sink(model.get());
  r.sink = &sink;
  InterruptCheck check(std::move(cancel));
  r.interrupted = [&check] { return check(); };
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
    if (!set_up_only) out["records"] = records_dict(sink);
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
  shoalix::bind_stepped_model(mod);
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
