#include "driver/state_guard.hpp"

#include <cmath>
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
}

}  // namespace shoalix
