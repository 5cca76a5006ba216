// Set-up warnings about input that the run would otherwise drop or ignore
// without a word. Each is written once, to the print file.
#pragma once

namespace shoalix {

struct Model;

// Intermediate print dates (TOUT(1..NOUT)) are taken in the order given,
// each one when the step number or the step's date equals it. An entry that
// could never be reached (a value below 1, an impossible date, a date before
// the start or after the end of the run, a step number after the last step,
// or an entry not later than the one before it) would silently hold back
// every entry after it: such an entry is named in a warning and removed
// from the list, and the others keep their order.
void check_print_dates(Model& m);

// Without a HAMP line the wave height factor is 0 on every wall and every
// wave is calm: warns when HCNGF is 0 on all walls 1..NX+1.
void warn_zero_wave_height_factor(Model& m);

// The water level and tidal current series start with their first record
// at the start of the run, whatever its date: warns when that record is not
// dated at 0000 of the start date. Notes a water level file that the run
// does not read (it is read for breakwaters with computed transmission).
void warn_series_start(Model& m);

}  // namespace shoalix
