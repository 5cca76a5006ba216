// The driver's bookkeeping of volumes and extremes: everything the reports
// print that the time loop sums or derives, kept here so that writing a
// report changes no state.
#pragma once

#include "model/model.hpp"

namespace shoalix {

// After the transport of a step: its net, left, right and gross volumes
// (Q sums times VOLSTEP, in VOLUNIT) added to those since the last
// anniversary (VNTOT, VLTOT, VRTOT, VGTOT) and since the start (VNTOTCUM,
// VLTOTCUM, VRTOTCUM), and the net rate of the step QINST in VOLUNIT per
// year, at walls 1..NX+1.
void book_transport_volumes(Model& m);

// In a step without transport: the transport of the step through wall 1
// and through wall NX+1 (m3/s, positive toward higher cell numbers), the
// movement of a moving end, booked as book_transport_volumes books it.
void book_end_transport(Model& m, float q_left, float q_right);

// VOLCCELL, VOLCLINEAR and their sum VOLTOT from the present shoreline:
// for each cell c = Y(i) - YINIT(i), taken as 0 when |c| < 0.0001;
// VOLCCELL(i) = DX(i) * c * (DCLOS(i) + ABH(i)), VOLCLINEAR(i) =
// VOLCCELL(i) / DX(i). Every step and again before the end-of-run report.
void compute_volume_change(Model& m);

// The seawardmost and landwardmost shoreline so far, YMAX and YMIN, with
// the shoreline at the end of the step.
void update_extreme_shorelines(Model& m);

// Before an anniversary report: the shoreline change since the start YDIFF;
// the volumes since the last anniversary (VNTOT, VLTOT, VRTOT, VGTOT) are
// printed in thousands when the largest gross volume exceeds 100000, so
// they are then multiplied by 0.001 and LASTPRINT_SCALED is set (else 0).
void prepare_anniversary_volumes(Model& m);
// After an anniversary report: the volumes since the last anniversary back
// to 0.
void reset_anniversary_volumes(Model& m);

// End of run: the mean annual transports QNMEAN, QLMEAN and QRMEAN, the
// volumes since the start per year of 365.25 days of the time simulated
// (0 when no time was simulated), in VOLUNIT.
void compute_mean_annual_transports(Model& m);

}  // namespace shoalix
