#include "output/volumes.hpp"

#include <cmath>

namespace shoalix {

void compute_volume_change(Model& m) {
  const A2Cfg& cfg = m.cfg;
  A2Other& o = m.oth;
  o.VOLTOT = 0.0f;
  for (int i = 1; i <= cfg.NX; ++i) {
    double c = o.Y(i) - o.YINIT(i);
    if (std::abs(c) < 0.0001) c = 0.0;
    o.VOLCCELL(i) = static_cast<float>(cfg.DX(i) * c * (cfg.DCLOS(i) + cfg.ABH(i)));
    o.VOLCLINEAR(i) = o.VOLCCELL(i) / cfg.DX(i);
    o.VOLTOT = o.VOLTOT + o.VOLCCELL(i);
  }
}

}  // namespace shoalix
