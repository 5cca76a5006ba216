// Program entry: takes the command line and runs one simulation.
#pragma once

#include <ostream>

namespace shoalix {

// Runs the model for the command line (argv[1] is the configuration file),
// writing console text to `console`. Returns the process exit status:
// 0 after a normal run, 1 after any stop before the end of the run.
int run(int argc, char** argv, std::ostream& console);

struct Model;
// The same on a model made by the caller (its console stream set), which
// keeps the final state for inspection.
int run(Model& m, int argc, char** argv);

}  // namespace shoalix
