// Offshore wave input: the wave record dates and interval at set-up, the
// regional contour orientation, and the reference wave of every wall read
// from the wave stations at every wave time step (WAVIN).
#pragma once

namespace shoalix {

struct Model;

// Set-up: record dates and times of the last station's file (dated records),
// the wave interval DTWAVE with its one-year and one-month errors, and the
// station depths in metres.
void read_wave_record_dates(Model& m);
// Set-up: orientation of the regional contour YREGANGS and its smoothed form
// YREGANG (radians), by the method WAVREGANG.
void regional_contour_orientation(Model& m);
// Set-up: DT against the wave interval (stops when larger or not a divisor).
void check_wave_time_step(Model& m);
// Set-up: the start record IWAVEVT (first record on the start date's month
// and day, any year; 0 when none).
void find_start_wave_record(Model& m);

// Reads the next record of every station and sets HRF, TRF, ZRF, DRF,
// ZRFPRTOUT and the offshore angle ZOFFW at every wall, and the wave of the
// step as the reports show it, HOFF, TOFF, ZOFF (that of wall NX+1).
void WAVIN(Model& m);
// The offshore wave of wall i (ZOFFW, from the stations that serve the
// wall) heads out to sea: 90 degrees or more from the shore normal.
bool heads_out_to_sea(const Model& m, int i);
// Keeps the reference wave of the last read / restores it between reads.
void save_reference_wave(Model& m);
void restore_reference_wave(Model& m);
// The reference angles kept from the last read (H1ZRF, H1ZOFFREL, H1ZOFF,
// and the offshore angles ZOFFW)
// formed again from its station waves with the present angle factors and
// offsets, as WAVIN forms them: after the offsets ZCNGA were written
// between steps, the steps until the next read take them too.
void refresh_kept_reference_angles(Model& m);

// Date and time of wave record IWAVEVT (0 when there is no such record).
int current_wave_record_date(const Model& m);
int current_wave_record_time(const Model& m);

}  // namespace shoalix
