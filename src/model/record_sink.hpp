// The receiver of a run's records in memory. The column-file writers form
// the values of every record once; they format them into the files when the
// run writes files and hand the same values to the sink when it has one.
#pragma once

#include <cstdint>

namespace shoalix {

// What a record holds. The first eight are the column files, in the order
// of their names (slo, qtr, off, mqn, mqr, mql, vcc, vcx); the others
// reach only the sink (those from CrossShorePosition to TrendVolume only in
// a run with the cross-shore response, the sea-level recession or the
// residual trend on, all of them whichever is on; the station waves at every
// dated wave record read, at the first read of a constant wave). With them
// the shoreline change of a cell since the start is the sum of its
// longshore part and of CrossShorePosition, SeaLevelPosition and
// TrendPosition.
enum class RecordKind {
  Shoreline,             // slo: shoreline, length unit seaward of the x axis, cells
  NetTransportRate,      // qtr: net transport rate of the step, volume unit per year, walls
  OffshoreContour,       // off: offshore contour, length unit, cells
  TransportNet,          // mqn: net transport volume since the last report, volume unit, walls
  TransportRight,        // mqr: the same to increasing x
  TransportLeft,         // mql: the same to decreasing x
  VolumeChangeCell,      // vcc: volume change of each cell since the start, volume unit
  VolumeChangeLength,    // vcx: the same per unit length of shore, volume unit per length unit
  BreakingHeight,        // combined breaking height of the last step with waves, wave unit, walls
  BreakingAngle,         // its angle to the x axis, degrees, walls
  CrossShorePosition,    // cross-shore part of the shoreline, length unit, cells
  CrossShoreVolume,      // cross-shore exchange of each cell since the start, volume unit
  SeaLevelVolume,        // sea-level recession of each cell since the start, volume unit
  SeaLevel,              // sea level reached above its start, length unit, one value
  SeaLevelPosition,      // the sea-level recession's part of the shoreline, length unit, cells
  TrendPosition,         // the residual trend's part of the shoreline, length unit, cells
  TrendVolume,           // residual trend of each cell since the start, volume unit
  StationWave,           // the wave each station's record gave: height (wave unit), period (s),
                         // angle (degrees), station after station
};
constexpr int kRecordKinds = 18;

// One record: its kind, the date of the state it holds (YYYYMMDD), the time
// of that state in ticks from 00:00 of the start date (-1 for the mean annual
// transports of the end of run), and n values (cells or walls, in order).
struct RecordView {
  RecordKind kind;
  int date;
  std::int64_t time;
  const double* values;
  int n;
};

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void record(const RecordView& r) = 0;
};

}  // namespace shoalix
