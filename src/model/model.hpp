// The whole state of one run: the state groups, the settings the
// configuration reader hands back, and the open files.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_format.hpp"
#include "core/messages.hpp"
#include "core/text_file.hpp"
#include "model/hybrid_state.hpp"
#include "model/model_state.hpp"
#include "model/record_sink.hpp"

namespace shoalix {

struct WalkWorkspace;  // the scratch of the window walk (waves/diffraction.cpp)

// Files of one run. Input streams are opened by the configuration reader as
// their keys are read and stay open for the whole run.
struct Io {
  std::ostream* console = nullptr;   // standard output of the run
  OutputText print;                  // the printable report (PRFILE)
  // Initial shoreline (INIFILE), regional contour (REGFILE), water level
  // (WLFILE) and bypass event (BYPFILE) files.
  InputText shoreline, regional, water_level, bypass_events;
  std::vector<InputText> wave;       // wave files, one per WAVEID line, in order
  std::vector<int> wave_dated;       // 1 when the line's record count was not 0
  std::vector<InputText> tide;       // tidal current files, one per TIDEFILE line
  // Column files: shoreline, net transport rate, offshore contour, mean
  // annual net, right and left transport, volume change per cell and per
  // unit length.
  OutputText slo, qtr, off, mqn, mqr, mql, vcc, vcx;
  std::vector<OutputText> inlet_volume;  // one per inlet (not yet written)
  // Text buffer reused for the column-file records (no allocation per
  // record).
  std::string record_buffer;
  // The values of the record being written, formed once for the column
  // file and the sink (no allocation per record).
  std::vector<double> record_values;

  // A run in memory. Without files the print file, column files and inlet
  // volume files are never opened and their text never formed; the records
  // reach only the sink. The console still receives its lines.
  bool write_files = true;
  RecordSink* sink = nullptr;
  // The configuration as text, read in place of the file it names (the
  // name stays the one messages and checks use).
  std::optional<std::string> config_text;
  // Folder that relative file names are taken from; empty: the working
  // folder of the process.
  std::string base_dir;
  // Lines read after the configuration's own, as if they ended it (the
  // overrides of a program), and the keys whose lines in the configuration
  // itself are passed over, so that the extra lines give them anew.
  std::string extra_lines;
  std::vector<std::string> replaced_keys;
  // The configuration as the reader took it: every line it applied, in the
  // order read (lines it passed over are not here).
  struct TakenLine {
    long line;          // line number; the extra lines follow the configuration's last
    std::string key;    // the key, upper case
    std::string value;  // the value as its handler received it (left-justified, no trailing blanks)
    std::string file;   // the file the line names, as the reader took it; empty for none
    std::vector<std::string> items;  // the items read from a record that names a file
  };
  std::vector<TakenLine> taken;
  bool all_lines_taken = false;  // the reader came to the end of its lines
  // Asked after every time step; true ends the run with a stop (its
  // caller interrupted it).
  std::function<bool()> interrupted;
  // `name` as the file system should see it: relative names taken from
  // base_dir.
  std::string path_of(const std::string& name) const;
  // Called before every console line: clears a progress line drawn on the
  // same terminal, so that the line is not written into it.
  std::function<void()> before_console_line;
  // The warnings written so far, in the order of their first appearance:
  // the message, the times its first line was written and that line.
  struct WarningTally {
    Msg id;
    long long count;
    std::string first_line;
  };
  std::vector<WarningTally> warnings;
  // The input files found missing when the run came to read them, by the
  // names the configuration gives (FILE NOT FOUND).
  std::vector<std::string> missing_files;

  // Closes every output file so that nothing written is lost.
  void close_all();
};

struct Model {
  A2Cfg cfg;              // configuration and run control
  A2Spd spd;              // structures and the other spatial features
  A2Dwl dwl;              // water level series
  A2Tid tid;              // tidal current series
  A2Xrw xrw;              // wave stations and the reference wave
  A2Osw osw;              // offshore wave records and the wave of the step
  A2Other oth;            // shoreline, breaking waves, transport, volumes, clock
  A2Dif dif;              // wave windows, diffraction and breakwater transmission
  TimeStepControl adapt;  // adaptive time step, as the reader hands it back
  BudgetDefs budget;      // sediment budget cells and arrows, as the reader hands them back
  A2Hyb hyb;              // cross-shore response and sea-level recession (off by default)
  // The scratch of the window walk (waves/diffraction.hpp), made at set-up:
  // not state, nothing in it outlives a window of the walk.
  std::shared_ptr<WalkWorkspace> walk;
  // The files are not part of the state: a report is written through a
  // const Model, so writing one can change nothing but the files.
  mutable Io io;

  explicit Model(std::ostream& console) { io.console = &console; }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // One console line as written (no leading blank added).
  void console_line(std::string_view text) const {
    if (io.before_console_line) io.before_console_line();
    *io.console << text << '\n';
  }
  // One free-format console record.
  void console(const FreeRecord& rec) const { console_line(rec.str()); }
  // One free-format print-file record.
  void print(const FreeRecord& rec) const { io.print.line(rec.str()); }
  // One print-file line as written.
  void print_line(std::string_view text) const { io.print.line(text); }
};

// The still-water level of the current step above the level the profiles
// and structure depths refer to, m: the water level record IWL - 1 of the
// series, 0 without one. Every routine that needs it (the depth at a groin
// tip, at a breakwater) reads it here.
float water_level_of_step(const Model& m);

// Writes message `id` of the message table with its values: its console
// lines, then its print-file lines.
void report(const Model& m, Msg id, const std::vector<MsgValue>& values = {});
// The warnings of the run on the console, each with the number of times it
// was written; nothing when there were none.
void write_warning_summary(const Model& m);
// Writes message `id` with its values, then ends the run through ERRGEN
// with its stop text.
[[noreturn]] void stop(const Model& m, Msg id, const std::vector<MsgValue>& values = {});

}  // namespace shoalix
