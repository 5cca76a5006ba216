#include "driver/run.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "core/errors.hpp"
#include "driver/output_paths.hpp"
#include "driver/setup.hpp"
#include "driver/time_loop.hpp"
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

// Runs the model once `start` has set it up; catches every stop, writes
// its line and closes the files. The "ERROR: " line of a stop goes to
// `error`.
template <class Start>
int run_guarded(Model& m, Start start, std::string& error, bool set_up_only = false) {
  int status = 0;
  try {
    if (!start()) {
      status = 1;
    } else if (!set_up_only) {
      // A run whose set-up found the tidal currents short goes straight to
      // its end-of-run reports, and fails.
      const bool completed = m.oth.NOLOOP == 0 && run_time_loop(m);
      end_of_run(m, !completed);
      // A run that stopped early (the diffraction failed, the tidal
      // currents were short) fails with an "ERROR: " line once its
      // end-of-run reports are written.
      if (!completed) stop(m, Msg::RunStoppedEarly, {m.cfg.IT});
    }
  } catch (const FatalError& e) {
    m.console_line(e.what());
    error = e.what();
    status = 1;
  } catch (const std::exception& e) {
    // Anything else (out of memory, a failing file system) still ends the
    // run with its reason, its files closed and a failure status.
    error = std::string("ERROR: ") + e.what();
    m.console_line(error);
    status = 1;
  }
  m.io.close_all();
  return status;
}

}  // namespace

int run(Model& m, int argc, char** argv) {
  std::string error;
  return run_guarded(m, [&] { return start(m, argc, argv); }, error);
}

int run(Model& m, const RunRequest& r, std::string& error) {
  m.io.write_files = r.write_files;
  m.io.sink = r.sink;
  m.io.config_text = r.config_text;
  m.io.base_dir = r.base_dir;
  m.io.extra_lines = r.extra_lines;
  m.io.replaced_keys = r.replaced_keys;
  m.io.interrupted = r.interrupted;
  return run_guarded(m, [&] {
    m.console(FreeRecord() << "Shoalix Model Execution");
    return r.config_text ? set_up_run(m, r.config_path, r.executable)
                         : start_from_file(m, r.config_path, r.executable);
  }, error, r.set_up_only);
}

}  // namespace shoalix
