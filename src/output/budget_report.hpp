// The sediment budget report at the end of a run: for each budget cell
// (a range of cells, ITORVV1..ITORVV2) the volume change of the range and
// what the beach fills and bypass operations placed or removed there, with
// the budget of every inlet that lies wholly inside the range (or a warning
// for an inlet the range touches or cuts); for each flux arrow (two walls,
// ITORVQ1 and ITORVQ2) the drift to the right and to the left through both
// walls since the start, and the flows into and out of an inlet that one of
// them borders. Erosion is negative, accretion positive; volumes are in
// VOLUNIT, yearly rates per 365 days of the run.
#pragma once

namespace shoalix {

struct Model;

// Years of the run for the budget's yearly rates: NDAYS / 365, or the days
// simulated / 365 in a run counted in steps. 0 when no time was simulated
// (the rates are then written as 0).
double budget_years(const Model& m);

// Writes the budget block to the print file (only called when a budget cell
// or flux arrow is defined). The driver has formed the volume change
// VOLCCELL of the final shoreline and the mean transports QLMEAN, QRMEAN.
void write_sediment_budget(const Model& m);

}  // namespace shoalix
