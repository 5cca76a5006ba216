// The clock and the running calendar of the time loop.
//
// Simulated time is held exactly as ticks since 00:00 of the start date
// (core/sim_time.hpp); the step number, the dates and every schedule of the
// loop (wave records, snapshot records, anniversaries, the end of the run)
// follow from it. The calendar is never summed step by step, so it cannot
// drift: after any steps the date is the start date plus the time simulated.
#pragma once

#include "core/sim_time.hpp"

namespace shoalix {

struct Model;
struct A2Other;
struct A2Dif;

// Set-up: the start day, the step length (the configured DT taken to the
// millisecond), the run length (the days from SIMDATS to SIMDATE, or
// SIMDATE steps when it is a step count), the first wave record, snapshot
// and anniversary, the adaptive step bounds in ticks, and everything that
// depends on DT. Stops the run when the run is too long to count.
void start_clock(Model& m);

// Start of a step: the step number IT, the calendar at the start of the step
// (IYEAR, IMONTH, DAY, CURDAT), its end ELAPSED and the date of its end
// NXTDAT. The step is as long as the length set (after a step that ended
// early on a record time, too); a step that would pass the end of the run
// is shortened to end on it, with everything that depends on DT.
void begin_step(Model& m);

// Sets the step length to `ticks` (the adaptive step's choice) and makes
// the current step that long, never past the end of the run: its end
// ELAPSED and NXTDAT, DT and everything that depends on it.
void set_step_length(Model& m, Ticks ticks);

// With the adaptive time step, once the stability check has settled the
// length of the step: a step that would pass the next record time ends on
// it, so that every record holds the state at its own time (the step after
// takes the length set again). Nothing without the adaptive step, whose
// records follow the configured steps.
void end_step_on_record_time(Model& m);

// The date YYYYMMDD of time t.
int date_at(const A2Other& o, Ticks t);

// True once for every wave record whose time has come by the start of the
// current step (several when the step is longer than the record interval).
bool wave_record_due(A2Other& o);
// The same for a series whose next record takes effect at `next`, with
// records `interval` apart: true once for every record due, `next` then
// moving on by the interval. With a constant step the records are thus
// taken every interval/DT steps, at steps 1, 1 + interval/DT, ...; with the
// adaptive step each record holds for the time it covers.
bool series_record_due(const A2Other& o, Ticks& next, Ticks interval);
// True when the current step ends at or past the next snapshot time; the
// snapshot after it is then scheduled.
bool snapshot_due(A2Other& o);
// True when the current step ends at or past the next anniversary of the
// start date; the anniversary after it is then scheduled. Anniversaries fall
// on the start's month and day of later years where that date exists (a
// start on 29 February has them on later 29 Februaries only).
bool anniversary_due(const Model& m, A2Other& o);
// True when the current step ends on the end of the run.
bool run_ended(const A2Other& o);

}  // namespace shoalix
