// The combined breaking field of a step: the breaking waves of the open
// windows added by energy, then smoothed next to groins and tombolos, with
// the breakwater and inlet rules.
#pragma once

namespace shoalix {

struct Model;

// Adds the breaking waves HB, ZB of one window (walls i1..i2) to the combined
// field; k is the count of windows processed, nwinopen the number of open
// windows (the first zeroes the field, the last turns the sums into the
// height HBTOT and angle ZBTOT).
void HZSUM(Model& m, int k, int nwinopen, int i1, int i2);

// The combined field after the last open window: smoothed next to groins
// and tombolos (ITRAP cleared), the breakwater rules behind breakwaters the
// shoreline has reached (ITRAP set there), copied into HBTOT, ZBTOT on
// walls 2..NX.
void finish_breaking_field(Model& m);

}  // namespace shoalix
