#include "driver/state_guard.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/model.hpp"

namespace shoalix {

namespace {

// Stops the run with message `id` (a value that is not finite), naming the
// step, its date and the cell or wall i.
[[noreturn]] void stop_run(const Model& m, Msg id, int i) {
  const A2Cfg& c = m.cfg;
  stop(m, id, {std::to_string(c.IT), std::to_string(c.NXTDAT), std::to_string(i), c.IT});
}

// The highest breaking wave the waves of the step can bring to any wall:
// diffraction and transmission only spread and take away the energy of the
// undiffracted waves, and the windows add their energies, at most two of
// them at full height where they meet at a wall. So the limit is sqrt(2)
// times the highest undiffracted breaking height on the coast, times the
// largest window coefficient where a computed transmission passes more
// than the incident wave (up to 1.5). 0 when no wave breaks.
float breaking_height_limit(const Model& m) {
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  float hbr = 0.0f;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) hbr = std::max(hbr, o.HBR(i));
  float kt = 1.0f;
  for (int w = 1; w <= s.NWIN; ++w) kt = std::max(kt, s.TRANDB(w));
  return BREAKING_HEIGHT_MARGIN * kt * hbr;
}

}  // namespace

void check_state(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  for (int i = 1; i <= c.NX; ++i) {
    const double y = static_cast<double>(c.YREG(i)) + o.Y(i);
    if (std::fabs(y) <= MAX_SHORELINE_DISTANCE) continue;
    if (!std::isfinite(y)) stop_run(m, Msg::ShorelineNotFinite, i);
    stop(m, Msg::ShorelineBeyond,
         {std::to_string(c.IT), std::to_string(c.NXTDAT), std::to_string(i), y, c.IT});
  }
  for (int i = 1; i <= c.NX + 1; ++i) {
    if (!std::isfinite(o.Q(i))) stop_run(m, Msg::TransportNotFinite, i);
    if (!std::isfinite(o.HBTOT(i))) stop_run(m, Msg::BreakingHeightNotFinite, i);
  }
  const float limit = breaking_height_limit(m);
  for (int i = 1; i <= c.NX + 1; ++i) {
    if (o.HBTOT(i) <= limit) continue;
    char height[32], bound[32];
    std::snprintf(height, sizeof height, "%.3f", o.HBTOT(i));
    std::snprintf(bound, sizeof bound, "%.3f", limit);
    stop(m, Msg::BreakingHeightBeyond, {std::to_string(c.IT), std::to_string(c.NXTDAT),
                                        std::to_string(i), height, bound, c.IT});
  }
}

void check_runaway(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  const int nx = c.NX;
  // A cell whose shoreline a structure or a boundary sets.
  auto set_by_structure = [&](int j) {
    return s.LDB(j) != ldb::NONE || s.LINL(j) == 1 || o.Y(j) - o.YS(j) < 0.01 ||
           (j == 1 && c.LBCTYPE == bctype::MOVING) || (j == nx && c.RBCTYPE == bctype::MOVING);
  };
  for (int w = 2; w <= nx; ++w) {
    if (s.LDG(w) != ldg::OPEN && s.LDG(w) != ldg::NEXT_TO_DIFFRACTING) continue;
    const int l = w - 1, r = w;
    if (set_by_structure(l) || set_by_structure(r)) continue;
    const double step = o.Y(r) - o.Y(l);
    const double width = 0.5 * (static_cast<double>(c.DX(l)) + c.DX(r));
    if (!(std::fabs(step) > RUNAWAY_STEP * width)) continue;
    // The sand moves up the step, into the seaward cell.
    if (!(step > 0.0 ? o.Q(w) > 0.0f : o.Q(w) < 0.0f)) continue;
    const int seaward = step > 0.0 ? r : l, other = step > 0.0 ? l : r;
    char metres[32];
    std::snprintf(metres, sizeof metres, "%.1f", std::fabs(step));
    // After unstable steps of a fixed time step the oscillation they left
    // is what runs away.
    stop(m, m.adapt.OSCNOTE == 1 ? Msg::ShorelineOscillatesAway : Msg::ShorelineRunsAway,
         {std::to_string(c.IT), std::to_string(c.NXTDAT), std::to_string(seaward), metres,
          "SEAWARD", std::to_string(other), std::to_string(static_cast<int>(RUNAWAY_STEP)), c.IT});
  }
}

}  // namespace shoalix
