#include "driver/step_quantities.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/model.hpp"

namespace shoalix {

namespace {

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Shoreline change per step of a moving lateral boundary from its movement
// `movy` (input length unit) over the period `per`: 1 the whole run, 2 one
// day, 3 one configured time step (a shorter step moves it in proportion).
float boundary_movement(const A2Cfg& c, const A2Other& o, float movy, int per) {
  float rate = movy * c.LENFAC;
  switch (per) {
    case movper::WHOLE_RUN: rate = rate / o.NTSREAL; break;
    case movper::ONE_DAY: rate = rate / c.STPDAY; break;
    case movper::ONE_STEP:
      rate = rate * static_cast<float>(static_cast<double>(o.DTTICKS) /
                                       static_cast<double>(o.DTCFGTICKS));
      break;
    default: rate = 0.0f;
  }
  return rate / static_cast<float>(std::max(1, c.NWAVES));
}

}  // namespace

void derive_time_step_quantities(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  c.DT = static_cast<float>(hours_of_ticks(o.DTTICKS));
  c.STPDAY = 24.0f / c.DT;

  // The run in steps of this length: the real number over the whole run,
  // and the steps taken plus those left after the current step (the last
  // one possibly shorter).
  o.NTSREAL = static_cast<float>(static_cast<double>(o.TEND) / static_cast<double>(o.DTTICKS));
  const Ticks left = (o.TEND - o.ELAPSED + o.DTTICKS - 1) / o.DTTICKS;
  c.NTS = static_cast<int>(std::min<Ticks>(c.IT + left, std::numeric_limits<int>::max()));

  c.VOLSTEP = c.DT * 3600.0f / (c.YDFAC * c.YDFAC * c.YDFAC);

  // Steps per record interval; a step longer than an interval still counts
  // one step per record.
  c.NSAVE = std::max(1, nearest(c.DTSAVE / c.DT));
  c.NWSTEP = std::max(1, nearest(c.DTWAVE / c.DT));
  m.dwl.NWLSTEP = std::max(1, nearest(m.dwl.DTWL / c.DT));
  m.tid.NTIDSTEP = std::max(1, nearest(m.tid.DTTID / c.DT));

  m.adapt.QUIETSTEPS = m.adapt.NSTABDTMIN * c.STPDAY;

  if (c.LBCTYPE == bctype::MOVING) c.RLMOV = boundary_movement(c, o, c.LMOVY, c.LMOVPER);
  if (c.RBCTYPE == bctype::MOVING) c.RRMOV = boundary_movement(c, o, c.RMOVY, c.RMOVPER);

  // Beach fills and bypass operations need no rate here: each step takes
  // its part of their periods from the clock once its length is settled
  // (transport/fills_bypass.hpp), which no rate kept per step can do when
  // steps differ in length.

  // Dredged volume of each step from the volume per day: an event removes
  // the same volume per day whatever the step length.
  for (DredgeEvent& e : m.spd.dredge_events) e.DREDV = e.DREDVDAY / 24.0f * c.DT;
}

}  // namespace shoalix
