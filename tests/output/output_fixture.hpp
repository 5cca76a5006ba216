// A small model with its print file and column files in a temporary folder,
// for the tests of the output writers.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "output/column_files.hpp"
#include "test_support.hpp"

namespace shoalix::test {

struct OutputModel {
  TempDir dir;
  std::ostringstream console;
  Model m{console};

  // NX cells of width 10 m, metric or customary units; dates 20000101 to
  // 20010101; active profile height 5 m.
  explicit OutputModel(int NX, bool metric = true) {
    A2Cfg& c = m.cfg;
    c.NX = NX;
    c.ISSTART = 1;
    c.IUNITS = metric ? 1 : 2;
    c.LENFAC = metric ? 1.0f : 0.3048f;
    c.YDFAC = metric ? 1.0f : 0.9144f;
    c.WAVFAC = 1.0f;
    c.VOLUNIT = metric ? "M3" : "CY";
    c.GENUNITS = metric ? "(m)   " : "(ft)  ";
    c.WAVUNITS = "(m)   ";
    c.SIMDATS = 20000101;
    c.NXTDAT = 20010101;
    c.DT = 24.0f;
    c.STPDAY = 1.0f;
    c.NTS = 366;
    c.NSAVE = 1;
    c.IT = 366;
    m.oth.ELAPSED = 366 * kTicksPerDay;
    for (int i = 1; i <= NX + 1; ++i) {
      c.DX(i) = 10.0f;
      c.DCLOS(i) = 4.0f;
      c.ABH(i) = 1.0f;
    }
    c.PRTFIL = dir.file("run.prt");
    c.IRVFILPREFIX = dir.file("run.");
    m.io.print.open(c.PRTFIL);
  }

  std::vector<std::string> file_lines(const std::string& name) {
    m.io.close_all();
    return lines_of(dir.read(name));
  }
  std::vector<std::string> print_lines() { return file_lines("run.prt"); }
};

// Index of the first line equal to text, or -1.
inline int find_line(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace shoalix::test
