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
void write_banner(const Model& m, std::string_view executable);

// Set-up, after the banner: title, units, structures, grid, waves and the
// per-cell parameters.
void write_run_summary(const Model& m);

// Set-up: the initial shoreline positions.
void write_initial_shoreline(const Model& m);

// At a print date: shoreline, the transport volumes accumulated since the
// last anniversary report (always unscaled) with their mqn, mql and mqr
// records, and the volume changes.
void write_intermediate_report(const Model& m);

// At each anniversary of the start date and at the last step: shoreline
// position and change (YDIFF), the console block, the wave angles and
// heights, the transport volumes since the last anniversary (in thousands
// when LASTPRINT_SCALED is 1; prepare_anniversary_volumes decides) with
// their mqn, mql and mqr records, always in VOLUNIT; then the output files
// are flushed.
void write_anniversary_report(const Model& m);

// After the last step: mean annual transports (QNMEAN, QLMEAN, QRMEAN)
// with their mqn, mql and mqr records, wave data and statistics, final,
// seawardmost and landwardmost shoreline, offshore contour, breakwater
// transmission statistics, the angle warning, volume change, the sediment
// budget and the total volume change, then the sign convention line. The
// output files are flushed. The driver has formed the means and the volume
// change of the final shoreline first.
void write_end_of_run_report(const Model& m);

// End-of-run breakwater transmission statistics (water-level runs).
void write_breakwater_kt_statistics(const Model& m);

}  // namespace shoalix
