#include "waves/wavsta.hpp"

#include <cmath>

#include "core/libm_kernels.hpp"

namespace shoalix {

namespace {

// A length of time in configured steps.
float configured_steps(const A2Other& o, Ticks t) {
  return static_cast<float>(static_cast<double>(t) / static_cast<double>(o.DTCFGTICKS));
}

}  // namespace

void WAVSTA(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float w = configured_steps(o, o.DTTICKS);
  // WORK1, WORK2: twice the breaking angle to the shoreline and its sine.
  const int nw = c.NX + 1;
  for (int i = 1; i <= nw; ++i) o.WORK1(i) = 2.0f * (o.ZBR(i) - o.ZSC(i));
  sin_each(&o.WORK1(1), nw, &o.WORK2(1));
  for (int i = 1; i <= nw; ++i) {
    o.HSUM(i) += w * (o.HBR(i) / c.LENFAC);
    const float a = o.ZBR(i) - o.ZSC(i);
    o.ZBSSUM(i) += w * a;
    o.QPOTSUM(i) += w * (o.HBR(i) * o.HBR(i) * o.CGBR(i) * c.KAP1N(i) * o.WORK2(i));
  }
}

void finish_wave_statistics(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  // Time means over the run; time without waves counts in the divisor.
  const float steps = o.DTCFGTICKS > 0 ? configured_steps(o, o.ELAPSED) : 0.0f;
  const float n = steps > 0.0f ? steps : 1.0f;
  for (int i = 1; i <= c.NX + 1; ++i) {
    o.HSUM(i) /= n;
    o.ZBSSUM(i) = o.ZBSSUM(i) * 180.0f / c.PI / n;
    o.QPOTSUM(i) /= n;
  }
}

}  // namespace shoalix
