// Output files are checked against the input files, and against each
// other, before any of them is created; then the print file is opened.
#pragma once

#include <string>

namespace shoalix {

struct Model;

// True when the two names lead to the same file: the same file on disk when
// both exist, else the same absolute path once folders and links are
// resolved.
bool same_file(const std::string& a, const std::string& b);

// Stops the run when an output file (the print file, a column file, an
// inlet volume file) is the same file as an input file (the configuration,
// shoreline, contour, cell width, wave, water level, tidal current or bypass
// event file) or as another output file, naming both. Then opens the print
// file, which receives the lines kept for it so far; without a print file
// those lines are dropped.
void open_print_file(Model& m, const std::string& config_path);

}  // namespace shoalix
