#include "driver/run.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "driver/output_paths.hpp"
#include "driver/setup.hpp"
#include "driver/stepper.hpp"
#include "input/input_check.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// Start-up from a configuration file up to the first step; false when the
// run stops.
bool start_from_file(Model& m, const std::string& path, const std::string& executable) {
  std::error_code ec;
  if (!std::filesystem::exists(m.io.path_of(path), ec)) {
    report(m, Msg::ConfigNotFound, {path});
    return false;
  }
  return set_up_run(m, path, executable);
}

// Start-up from the command line; false when the run stops.
bool start(Model& m, int argc, char** argv) {
  m.console(FreeRecord() << "Shoalix Model Execution");
  if (argc != 2) {
    report(m, Msg::NoConfigArgument);
    return false;
  }
  return start_from_file(m, argv[1], argv[0]);
}

}  // namespace

bool set_up_run(Model& m, const std::string& config_path, const std::string& executable) {
  if (INPUT(m, config_path) != 1) return false;
  open_print_file(m, config_path);
  setup_run(m, executable);
  return true;
}

int run(int argc, char** argv, std::ostream& console) {
  auto model = std::make_unique<Model>(console);
  return run(*model, argc, argv);
}

namespace {

// Runs the model from `start` to its end: set-up, every step and the
// end-of-run reports, through the stepping interface that programs use (a
// set-up alone when asked). A stop writes its line, closes the files and
// gives the status 1; the "ERROR: " line of a stop goes to `error`.
int run_to_end(Model& m, const std::function<bool()>& start, std::string& error,
               bool set_up_only = false) {
  Stepper s(m);
  try {
    s.initialize(start);
    if (!set_up_only) s.update_to_end();
    s.finalize();
  } catch (const RunStopped&) {
  }
  error = s.error();
  return s.status();
}

}  // namespace

int run(Model& m, int argc, char** argv) {
  std::string error;
  return run_to_end(m, [&] { return start(m, argc, argv); }, error);
}

bool start_run(Model& m, const RunRequest& r) {
  m.io.write_files = r.write_files;
  m.io.sink = r.sink;
  m.io.config_text = r.config_text;
  m.io.base_dir = r.base_dir;
  m.io.extra_lines = r.extra_lines;
  m.io.replaced_keys = r.replaced_keys;
  m.io.interrupted = r.interrupted;
  m.console(FreeRecord() << "Shoalix Model Execution");
  return r.config_text ? set_up_run(m, r.config_path, r.executable)
                       : start_from_file(m, r.config_path, r.executable);
}

int run(Model& m, const RunRequest& r, std::string& error) {
  return run_to_end(m, [&] { return start_run(m, r); }, error, r.set_up_only);
}

}  // namespace shoalix
