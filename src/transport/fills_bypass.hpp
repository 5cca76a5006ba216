// Beach fills and mechanical bypassing: sand placed on (or taken from) a
// range of cells on a schedule.
//
// A fill advances the shoreline of its cells by YADD over its placement
// period; a bypass operation adds QBP (removes, when negative) over its
// operating period as the source QQ of the shoreline update. A period is
// given by step numbers (values below 18000001; the steps as they are
// taken) or by dates (00:00 of the start date to 00:00 of the end date, days
// counted with the model calendar); its start is included, its end excluded.
//
// Each step takes the part of every period that falls within it, from the
// exact clock, once the step's length is settled (the stability check may
// shorten it): a fill advances by YADD times that part over the length of
// its period, an operation adds its rate over that part of the step. The
// steps of a run tile its time, so whatever the steps' lengths (halved,
// doubled, the last one shortened, a step across midnight) a fill within
// the run places exactly YADD and an operation exactly its rate times its
// hours; a fill by step numbers places YADD / (end - start) in each of its
// steps. Sand is taken away (a negative YADD or QBP) only from seaward of
// the seawall line. The tallies BFVOLPOS, BFVOLNEG, BPVOLPOS and BPVOLNEG
// book what is placed and removed.
#pragma once

namespace shoalix {

struct Model;

// Set-up, after the clock: each fill's period in the run's clock
// (BFSCHED). A start or end date whose month is not 1..12 or whose day is
// not 1..31, or a start and end that are not both dates or both step
// numbers, stops the run with the fill date message; a fill that does not
// end after its start stops it naming the fill.
void setup_beach_fills(Model& m);

// Set-up, after the clock: the note that a non-uniform bypass event file
// (BYPFILE) is not used; the limit of 250 operations; for each operation its
// period (BPSCHED, checked as a fill's), the warnings for a period that
// starts or ends outside the run, its cells on the grid and in order, and
// its rate per metre of shore QBP = QBP YDFAC^3 / (the width of its cells)
// in m3 per hour.
void setup_bypass_operations(Model& m);

// Per step, once its length is settled: the advance of every fill whose
// period meets the step, added to Y of its cells (a retreat stops at the
// seawall line) and booked in BFVOLPOS (YADD > 0) or BFVOLNEG.
void BFILL(Model& m);

// Per step, once its length is settled, after QQ has been cleared: the
// source QQ of every cell (m3/s per metre of shore), the rates of the
// operations whose period meets the step, each over the part of the step it
// covers; the volumes booked in BPVOLPOS (QBP > 0) or BPVOLNEG. A cell's
// net removal is cut to the sand seaward of its seawall line, so that no
// source takes a cell behind its wall.
void BPASS2(Model& m);

}  // namespace shoalix
