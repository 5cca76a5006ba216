// Run set-up: from the checked configuration to the first time step.
#pragma once

#include <string>

namespace shoalix {

struct Model;

// Reads the grid, the initial shoreline and the regional contour, the wave
// record dates; writes the banner, run summary and initial shoreline;
// prepares structures, column files and time-step counts, and checks the time
// steps against the input series. `executable` is named in the banner.
void setup_run(Model& m, const std::string& executable);

// The tidal current series must cover every wall: with fewer `points` per
// record than NX+1 the print file says so and false is returned (the run
// then goes from its set-up to the end-of-run reports without a step).
bool enough_tidal_points(Model& m, int points);

}  // namespace shoalix
