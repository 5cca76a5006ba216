// The eight column files: shoreline position (slo), net transport rate
// (qtr), offshore contour (off), mean annual transports net, to the right
// and to the left (mqn, mqr, mql), and volume change per cell and per unit
// length of shore (vcc, vcx).
//
// Each file has one header line, then one record per output time: the date
// of the state it holds (8 columns) followed by the values of every cell
// (L14: 14 columns, 2 decimals) or every wall (L16: 16 columns, 0 decimals
// with a trailing point). A record never wraps; a value too wide for its field prints as
// asterisks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace shoalix {

// Prefix of the column file names: the print file name up to and including
// the first point of its file-name part, folder kept; the whole name and a
// point when it has none; "shoalix." when there is no print file name.
std::string column_file_prefix(const A2Cfg& cfg);

// The names of the eight files, in the order slo, qtr, off, mqn, mqr, mql,
// vcc, vcx.
std::vector<std::string> column_file_names(const A2Cfg& cfg);

// Set-up: creates (or replaces) the eight files and writes their header
// lines, in the order slo, qtr, off, mqn, mqr, mql, vcc, vcx.
void open_column_files(const Model& m);

// One record each in slo, qtr, off, vcc and vcx, in that order, dated `date`
// (NXTDAT after a step, the start date for the initial state), of the state
// at `time` (ticks from the start of the run). The slo record holds YOFFIN,
// the shoreline with the inlets bridged, which the caller brings up to date
// first. A sink also receives the breaking height and angle.
//
// Every record's values are formed once; the files receive them as text
// when the run writes files (Io::write_files), the sink (Io::sink) as
// numbers. A run in memory formats no record.
void write_snapshot_records(const Model& m, int date, std::int64_t time);

// For a sink only: the wave the records just read gave each station, dated
// `date`, at `time` (the record's time, ticks from the start of the run):
// height (wave height unit), period (s) and angle (degrees) of station 1,
// then station 2, ...; a calm or missing record, or one whose angle lies
// beyond +-90 degrees, as the calm wave 0, 0.1, 0 the run takes.
void write_station_wave_record(const Model& m, int date, std::int64_t time);

// One record each in mqn, mql and mqr of the volumes accumulated since the
// last anniversary report (VNTOT, VLTOT, VRTOT) times `scale` (1000 when the
// report has scaled them by 0.001 for printing).
void write_transport_volume_records(const Model& m, float scale);

// End of run: one record each in mqn, mql and mqr of the mean annual
// transports QNMEAN, QLMEAN and QRMEAN (volumes per year in VOLUNIT).
void write_mean_annual_transport_records(const Model& m);

// Flushes the eight files (at every anniversary report and the end of the run).
void flush_column_files(const Model& m);

}  // namespace shoalix
