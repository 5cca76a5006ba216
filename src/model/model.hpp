// The whole state of one run: the state groups, the settings the
// configuration reader hands back, and the open files.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_format.hpp"
#include "core/text_file.hpp"
#include "model/model_state.hpp"

namespace shoalix {

// Files of one run. Input streams are opened by the configuration reader as
// their keys are read and stay open for the whole run.
struct Io {
  std::ostream* console = nullptr;
  OutputText print;  // the printable report
  InputText shoreline, regional, water_level, bypass_events;
  std::vector<InputText> wave;       // one per WAVEID line
  std::vector<int> wave_dated;       // 1 when the line's record count was not 0
  std::vector<InputText> tide;       // one per TIDEFILE line
  // Column files.
  OutputText slo, qtr, off, mqn, mqr, mql, vcc, vcx;
  std::vector<OutputText> inlet_volume;
  // Text buffer reused for the column-file records (no allocation per
  // record).
  std::string record_buffer;

  // Closes every output file so that nothing written is lost.
  void close_all();
};

struct Model {
  A2Cfg cfg;
  A2Spd spd;
  A2Dwl dwl;
  A2Tid tid;
  A2Xrw xrw;
  A2Osw osw;
  A2Other oth;
  TimeStepControl adapt;
  BudgetDefs budget;
  // The files are not part of the state: a report is written through a
  // const Model, so writing one can change nothing but the files.
  mutable Io io;

  explicit Model(std::ostream& console) { io.console = &console; }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // One console line as written (no leading blank added).
  void console_line(std::string_view text) const { *io.console << text << '\n'; }
  // One free-format console record.
  void console(const FreeRecord& rec) const { console_line(rec.str()); }
  // One free-format print-file record.
  void print(const FreeRecord& rec) const { io.print.line(rec.str()); }
  // One print-file line as written.
  void print_line(std::string_view text) const { io.print.line(text); }
};

// Writes each line to the console as one free-format record, then ends the
// run through ERRGEN with the first line.
[[noreturn]] void stop_with_lines(Model& m, const std::vector<std::string>& lines);
// The same, writing the lines to the print file instead of the console.
[[noreturn]] void stop_with_print_lines(Model& m, const std::vector<std::string>& lines,
                                        std::string_view message);

}  // namespace shoalix
