// The inlet volume files: one per inlet, with the volumes of its sand
// bodies and the rates between them.
//
// A file has a title line ("Inlet Shoal Volumes for " and the inlet's
// name), a column header line, and then one record per output time: the
// step number (8 columns), a blank, sixteen values of 14 columns without
// decimals - the rates in volume per year and the volumes, from the left
// attachment bar across the ebb and flood shoals to the right one - four
// blanks and the date (8 columns).
#pragma once

#include <string>
#include <vector>

#include "model/model.hpp"

namespace shoalix {

// The name of inlet k: its INLNAME (trimmed), or "Inlet" and k.
std::string inlet_name(const A2Spd& s, int k);

// The volume file names of inlets 1..NINL: in the folder of the print file,
// the inlet's name followed by ".irv".
std::vector<std::string> inlet_volume_file_names(const A2Cfg& c, const A2Spd& s);

// Set-up: creates (or replaces) the volume file of every inlet and writes
// its two header lines; a file that cannot be opened stops the run naming it.
void open_inlet_volume_files(const Model& m);

// One record in the volume file of every inlet: step IT, the rates of the
// last call of each side and the unit volumes, dated `date`.
void write_inlet_volume_records(const Model& m, int date);

// Flushes the volume files.
void flush_inlet_volume_files(const Model& m);

}  // namespace shoalix
