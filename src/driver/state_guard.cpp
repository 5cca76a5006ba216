#include "driver/state_guard.hpp"

#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "model/model.hpp"

namespace shoalix {

namespace {

// `what` (for example "SHORELINE POSITION"; `short_what` for the ERROR
// line, which holds 73 characters) at `place` ("CELL" or "WALL") number i,
// with its value, stops the run.
[[noreturn]] void stop_run(Model& m, const std::string& what, const std::string& short_what,
                           const char* place, int i, double value) {
  const A2Cfg& c = m.cfg;
  const bool finite = std::isfinite(value);
  const std::string fault = finite ? " IS BEYOND 1000000 M" : " IS NOT A FINITE NUMBER";
  const std::string where = "TIME STEP " + std::to_string(c.IT) + ", DATE " +
                            std::to_string(c.NXTDAT) + ", " + place + " " + std::to_string(i);
  m.print(FreeRecord() << " ERROR. THE " + what + fault + ".");
  if (finite) m.print(FreeRecord() << " " + where + ", VALUE" << value);
  else m.print(FreeRecord() << " " + where);
  m.print(FreeRecord() << " THE MODEL IS UNSTABLE OR AN INPUT VALUE IS UNREALISTIC.");
  m.print(FreeRecord() << " EXECUTION STOPPED DURING TIME STEP" << c.IT);
  ERRGEN(short_what + (finite ? " beyond 1E6 m" : " not finite") + " at step " +
         std::to_string(c.IT) + ", date " + std::to_string(c.NXTDAT) + ", " +
         (place[0] == 'C' ? "cell " : "wall ") + std::to_string(i));
}

}  // namespace

void check_state(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Other& o = m.oth;
  for (int i = 1; i <= c.NX; ++i) {
    const double y = static_cast<double>(c.YREG(i)) + o.Y(i);
    if (!(std::fabs(y) <= MAX_SHORELINE_DISTANCE)) stop_run(m, "SHORELINE POSITION", "Shoreline", "CELL", i, y);
  }
  for (int i = 1; i <= c.NX + 1; ++i) {
    if (!std::isfinite(o.Q(i))) stop_run(m, "LONGSHORE TRANSPORT", "Transport", "WALL", i, o.Q(i));
    if (!std::isfinite(o.HBTOT(i))) stop_run(m, "BREAKING WAVE HEIGHT", "Breaking height", "WALL", i, o.HBTOT(i));
  }
}

}  // namespace shoalix
