// Inlet reservoir model: the entry points the transport step calls.
//
// A tidal inlet captures the longshore transport that reaches it in its ebb
// and flood shoals and bars and releases it, with delay, onto the down-drift
// beach. The reservoir model is not built yet; these are its entries, so the
// transport step already hands over what reaches each inlet.
#pragma once

namespace shoalix {

struct Model;

// Runs the reservoir model of inlet k for one side in one time step.
// d is +1 when sediment arrives from the left (through the inlet's first
// wall) and -1 when it arrives from the right (through the wall after its
// last cell); q is the incoming transport (m3/s, a copy: the caller's Q is
// not changed); DTS is the time step in seconds. May move the shoreline Y of
// the release cells (with m.oth.DD). Returns the rate released to the beach.
float INLET(Model& m, int d, float q, int k, float DTS);

// Applies the dredging events of inlet k that are active on the current
// date to its shoal volumes.
void apply_dredging(Model& m, int k);

}  // namespace shoalix
