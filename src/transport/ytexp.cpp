#include "transport/ytexp.hpp"

#include <algorithm>
#include <cmath>

#include "model/model.hpp"

namespace shoalix {

namespace {

// The transport diverted at end wall j of the group passes on unchanged:
// it is added back to Q(j), the up-drift cell (`from`) gives it and the
// lee cell (`to`) receives it, so volume is conserved. The up-drift cell
// gives no more than it holds above its seawall line, and an inlet cell
// gives nothing.
void pass_diverted(Model& m, int j, int from, int to) {
  A2Other& o = m.oth;
  const A2Cfg& c = m.cfg;
  const float q = o.QDB(j);
  if (q == 0.0f || from < 1 || from > c.NX || to < 1 || to > c.NX || m.spd.LINL(from) == 1)
    return;
  const double room = (o.Y(from) - o.YS(from)) / o.DD(from) * c.DX(from);
  const float passed = q > 0.0f ? std::min(q, static_cast<float>(std::max(room, 0.0)))
                                : std::max(q, -static_cast<float>(std::max(room, 0.0)));
  o.Q(j) += passed;
  o.Y(from) -= static_cast<double>(o.DD(from) / c.DX(from) * std::fabs(passed));
  o.Y(to) += static_cast<double>(o.DD(to) / c.DX(to) * std::fabs(passed));
}

}  // namespace

// Until the salient solution behind breakwaters is built, the cells of a
// group keep the positions of the seawall sweep and the transport diverted
// at its two ends passes into the lee unchanged.
void YTEXP(Model& m, int first_cell, int last_cell) {
  pass_diverted(m, first_cell, first_cell - 1, first_cell);
  pass_diverted(m, last_cell + 1, last_cell + 1, last_cell);
}

}  // namespace shoalix
