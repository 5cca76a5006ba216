// The sections of the print file: banner and run summary at set-up, the
// initial shoreline, the intermediate report at each print date, the
// anniversary report once a year and at the last step, and the end-of-run
// report.
//
// Lengths are reported in the input length unit (divided by LENFAC), wave
// heights divided by WAVFAC, volumes divided by YDFAC³, angles in degrees.
// Headers name "M"/"M3" in metric runs (LENFAC >= 0.5) and "FT"/"YARDS3"
// or "CY" otherwise.
#pragma once

#include <string_view>

#include "model/model.hpp"

namespace shoalix {

// Set-up: the form feed, credit lines, logo, version and executable lines of
// the print file, and the box, version and executable lines of the console.
void write_banner(Model& m, std::string_view executable);

// Set-up, after the banner: title, units, structures, grid, waves and the
// per-cell parameters.
void write_run_summary(Model& m);

// Set-up: the initial shoreline positions.
void write_initial_shoreline(Model& m);

// At a print date: shoreline, the transport volumes accumulated since the
// last anniversary report (always unscaled) with their mqn, mql and mqr
// records, and the volume changes.
void write_intermediate_report(Model& m);

// At each anniversary of the start date and at the last step: YDIFF is set
// to Y - YINIT; shoreline position and change, the console block, the wave
// angles and heights, the transport volumes since the last anniversary
// (divided by 1000 when the largest gross volume exceeds 100000) with their
// unscaled mqn, mql and mqr records; then VNTOT, VLTOT, VRTOT and VGTOT are
// reset to 0 and the output files are flushed.
void write_anniversary_report(Model& m);

// After the last step: mean annual transports, wave data and statistics, final,
// seawardmost and landwardmost shoreline, offshore contour, breakwater
// transmission statistics, the angle warning, volume change, the sediment
// budget and the total volume change, then the sign convention line. The
// output files are flushed.
void write_end_of_run_report(Model& m);

// End-of-run breakwater transmission statistics (water-level runs).
void write_breakwater_kt_statistics(Model& m);
// End-of-run sediment budget report (budget cells or flux arrows defined).
void write_sediment_budget(Model& m);

}  // namespace shoalix
