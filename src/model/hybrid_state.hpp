// The state of the three shoreline processes beside the longshore
// transport, each off unless its keys are given: the equilibrium
// cross-shore response of the beach to the wave energy, the recession of
// the shoreline under a rising sea level, and a residual trend (a steady
// drift of the shoreline that neither transport explains).
//
// The shoreline Y (a2other) stays the whole shoreline: it is what the waves
// see, what the structures are measured against and what every report and
// column file shows. The part each process moved is kept beside it (YCS,
// YSL, YTR), so that the longshore part is Y - YINIT - YCS - YSL - YTR.
#pragma once

#include "core/array.hpp"
#include "core/limits.hpp"

namespace shoalix {

using dim::MAXWALLS;

// a2hyb: cross-shore response, sea-level recession and residual trend.
struct A2Hyb {
  // Cross-shore coefficients as read: values of segments 1.. and the last
  // cell of each segment (0 after the last) [MAXWALLS each]; always in
  // metres and hours, whatever GENUNITS.
  Array1<float> CSAVARIN{MAXWALLS}, CSBVARIN{MAXWALLS}, CSCACCVARIN{MAXWALLS},
      CSCEROVARIN{MAXWALLS};
  Array1<int> ICSANE{MAXWALLS}, ICSBNE{MAXWALLS}, ICSCACCNE{MAXWALLS}, ICSCERONE{MAXWALLS};
  // Profile width of the sea-level recession as read, segments as above,
  // input length unit.
  Array1<float> SLRWIDTHVARIN{MAXWALLS};
  Array1<int> ISLRWIDTHNE{MAXWALLS};
  // Residual trend rate as read, segments as above, input length unit per
  // year.
  Array1<float> TRENDVARIN{MAXWALLS};
  Array1<int> ITRENDNE{MAXWALLS};

  // Switches: 1 when a line of one of the process's keys was read.
  int ICROSS = 0;  // cross-shore response (CSA, CSB, CSCACC, CSCERO)
  int ISLR = 0;    // sea-level recession (SLRRATE, SLRACCEL)
  int ITREND = 0;  // residual trend (TRENDRATE)

  // Cross-shore coefficients per cell 1..NX (expanded from the segments).
  // The equilibrium energy of a cross-shore position S is CSA * S + CSB;
  // the rate of S is C * E^(1/2) * (E - that), E = Hs^2 of the cell's wave.
  Array1<float> CSA{MAXWALLS};     // a, m2 per m of S (negative: a wider beach needs less energy)
  Array1<float> CSB{MAXWALLS};     // b, equilibrium energy of S = 0, m2
  Array1<float> CSCACC{MAXWALLS};  // C+ (accretion, E below equilibrium), 1/(m2 h), at most 0
  Array1<float> CSCERO{MAXWALLS};  // C- (erosion, E above equilibrium), 1/(m2 h), at most 0

  // Sea level: SL(t) = SLRRATE * t + SLRACCEL * t^2 / 2, t in years of
  // 365.25 days from the start of the run.
  float SLRRATE = 0.0f;   // rate at the start, m per year (input length unit per year as read)
  float SLRACCEL = 0.0f;  // acceleration, m per year^2 (input length unit as read)
  float SLRSLOPE = 0.0f;  // slope of the active profile (vertical over horizontal), for SLRWIDTH 0
  Array1<float> SLRW{MAXWALLS};  // active profile width W of cell 1..NX, m

  // Residual trend rate of cell 1..NX, input length unit per year (+
  // seaward), as given: LENFAC turns it into metres where it is used.
  Array1<float> TREND{MAXWALLS};

  // State per cell 1..NX.
  Array1<double> YCS{MAXWALLS};      // cross-shore part S of the shoreline Y, m
  Array1<double> YSL{MAXWALLS};      // the sea-level recession's part of Y since the start, m (+ seaward)
  Array1<double> YTR{MAXWALLS};      // the residual trend's part of Y since the start, m (+ seaward)
  Array1<double> VCSCELL{MAXWALLS};  // cross-shore exchange since the start, m3 (+ onto the beach)
  Array1<double> VSLCELL{MAXWALLS};  // sea-level recession since the start, m3 (- off the beach)
  Array1<double> VTRCELL{MAXWALLS};  // residual trend since the start, m3 (+ onto the beach)
  double VCSTOT = 0.0;  // sum of VCSCELL, m3
  double VSLTOT = 0.0;  // sum of VSLCELL, m3
  double VTRTOT = 0.0;  // sum of VTRCELL, m3
  double SLNOW = 0.0;   // sea level reached at the end of the current step, m above its start

  bool on() const { return ICROSS == 1 || ISLR == 1 || ITREND == 1; }
};

}  // namespace shoalix
