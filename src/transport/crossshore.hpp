// The equilibrium cross-shore response of the beach, the recession of the
// shoreline under a rising sea level and the residual trend: three
// processes beside the longshore transport, each off unless its keys are
// given (model/hybrid_state.hpp holds their settings and state).
#pragma once

namespace shoalix {

struct Model;

// Wave energy of a cell, m2: the mean of the energies Hs^2 of the reference
// waves at its two walls (the station wave interpolated to the walls, before
// breaking); a wall without a wave period has none.
double cell_wave_energy(float h_left, float t_left, float h_right, float t_right);

// The cross-shore position S (m) after `hours` under a wave of constant
// energy E (m2), from dS/dt = C * E^(1/2) * (E - (a S + b)) with C = cacc
// while E is below the equilibrium energy a S + b and C = cero otherwise
// (a, cacc, cero at most 0). Solved exactly over the step: S relaxes towards
// (E - b) / a at the rate C a E^(1/2) per hour, never past it, so the update
// is stable at any step length. With no energy S stays.
double cross_shore_position(double S, double E, double a, double b, double cacc, double cero,
                            double hours);

// Sea level above its level at the start after `years`, with a rate at the
// start and a constant acceleration: rate t + accel t^2 / 2.
double sea_level_rise(double years, double rate, double accel);

// The landward retreat of the shoreline (m) when the sea level rises by dsl
// (m) over an active profile of width `width` and height `height` (m, depth
// of closure plus berm height): dsl * width / height.
double bruun_recession(double dsl, double width, double height);

// The shoreline movement of a residual trend of `rate` (m per year) over
// `hours`, with years of 365.25 days.
double trend_movement(double rate, double hours);

// One step of the three processes on every cell but the inlet cells, after
// the longshore update of the step, in this order: the cross-shore part
// YCS relaxes under the cell's wave energy (none when `waves_reach_shore`
// is false: the step's offshore wave heads out to sea), the shoreline
// retreats by the recession of the step's rise of the sea level, and it
// moves by the residual trend over the step. Each change moves the
// shoreline Y no further landward than the seawall line YS and no further
// seaward than a breakwater line DBY (a cell already beyond keeps its
// place); the part that moved is added to YCS, YSL or YTR and booked, as a
// volume of the active profile, in VCSCELL, VSLCELL or VTRCELL and their
// sums.
void cross_shore_sea_level_and_trend(Model& m, bool waves_reach_shore);

}  // namespace shoalix
