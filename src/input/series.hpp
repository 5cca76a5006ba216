// Water level and tidal current series.
//
// Both series are read once at set-up, whole, into memory: the water level
// (one file, WLFILE) for breakwaters with computed transmission, and the
// tidal current (one file per station, TIDEFILE lines) interpolated from
// the stations to every cell wall. Each series has a record interval, found
// from the times of its first two records and checked against the time
// step. The time loop starts each series at its first record in the run's
// first step, moves on one record per interval and starts again after the
// last record (driver/calendar.hpp).
#pragma once

namespace shoalix {

struct Model;

// Reads the NWL records of the water level file (date YYYYMMDD, time HHMM,
// level in the input length unit) into YMDWL, HMWL and DLTDEPDB (m), finds
// the record interval DTWL and checks it: at most 6 hours, not shorter than
// DT, a multiple of DT. IWL is 1 afterwards. Stops the run on a record
// count outside 2..100000, a file that ends early, an unreadable record and
// a failed check, naming the file and the record.
void GETWLIN(Model& m);

// Reads the NTIDREC records of every tidal current station (date, time,
// current in m/s as given) and interpolates each record to the walls
// 1..NX+1 into TMPTIDE: walls up to the first station's cell take its
// value, walls from the last station's cell on take the last one's, and
// walls between two stations are interpolated linearly in x. Finds and
// checks the record interval DTTID as the water level's. ITID is 1
// afterwards. Stops the run on stations not on ascending cells of 1..NX+1,
// and as GETWLIN. Returns the number of walls filled per record (NX+1).
int GETTIDIN(Model& m);

// Interpolation of one record's station values TMPNX(1..NTIDSTA) to wall s
// (1..NX+1) from the station cells ITIDSTA and the wall coordinates XCOORD.
float tidal_current_at_wall(const Model& m, int s);

}  // namespace shoalix
