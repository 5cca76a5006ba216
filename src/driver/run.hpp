// Program entry: takes the command line and runs one simulation.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/record_sink.hpp"

namespace shoalix {

// Runs the model for the command line (argv[1] is the configuration file),
// writing console text to `console`. Returns the process exit status:
// 0 after a normal run, 1 after any stop before the end of the run.
int run(int argc, char** argv, std::ostream& console);

struct Model;
// The same on a model made by the caller (its console stream set), which
// keeps the final state for inspection.
int run(Model& m, int argc, char** argv);

// A run started by a program rather than a command line: the Python module,
// the benchmarks.
struct RunRequest {
  std::string config_path;                 // the configuration file, as messages name it
  std::optional<std::string> config_text;  // its text, read in place of the file
  std::string base_dir;                    // folder of relative file names; empty: working folder
  bool write_files = true;                 // false: print, column and inlet files neither opened nor formed
  RecordSink* sink = nullptr;              // receives every record's values
  std::string executable = "shoalix";      // named in the banner
  std::string extra_lines;                 // read after the configuration's lines, as if they ended it
  std::vector<std::string> replaced_keys;  // keys whose configuration lines are passed over
  bool set_up_only = false;                // stop after the set-up, before the first step (status 0)
  std::function<bool()> interrupted;       // asked after every step; true stops the run
};

// Runs the request on a model made by the caller (its console stream set),
// as the command line would run its configuration. Returns the exit
// status; after a stop `error` holds the "ERROR: " line (empty when the run
// stopped on a message of its own without one).
int run(Model& m, const RunRequest& request, std::string& error);

// The start of a run that a program requested, up to its first time step:
// the request's files, sink, configuration text and folder given to the
// model, the first console line, then set_up_run (or the stop of a
// configuration file that does not exist). Returns false when the run ends
// quietly before its first step; a fatal error throws FatalError.
bool start_run(Model& m, const RunRequest& request);

// Start-up of a run from its configuration file up to the first time step:
// the configuration read and checked (INPUT), the output files checked
// against the inputs and the print file opened, and the set-up of
// setup_run (`executable` is named in the banner). Returns false when the
// run ends quietly before its first step; a fatal error throws FatalError.
bool set_up_run(Model& m, const std::string& config_path, const std::string& executable);

}  // namespace shoalix
