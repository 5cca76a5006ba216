// A small model for the tests of the output writers, set up by the program:
// NX cells of 10 m, metric or customary units, an active profile height of
// 5 length units, daily steps from 1 January 2000 to 1 January 2001, taken
// to the end of the run by the program's calendar (366 steps). The tests
// set the values a writer prints and read the lines it writes after the
// start-up.
#pragma once

#include <string>
#include <vector>

#include "case_builder.hpp"
#include "driver/calendar.hpp"

namespace shoalix::test {

inline Coast output_coast(int nx, bool metric) {
  Coast c;
  c.nx = nx;
  c.dx = 10.0f;
  c.simdats = "20000101";
  c.simdate = "20010101";
  c.dt = 24.0f;
  c.extra = std::string("DCLOS: 4\nBERMHT: 1\n") + (metric ? "" : "GENUNITS: (ft)\n");
  return c;
}

struct OutputModel : SetUpModel {
  explicit OutputModel(int NX, bool metric = true) : SetUpModel(output_coast(NX, metric)) {
    while (!run_ended(m.oth)) begin_step(m);
  }
  std::vector<std::string> print_lines() { return SetUpModel::print_lines(); }
};

// Index of the first line equal to text, or -1.
inline int find_line(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace shoalix::test
