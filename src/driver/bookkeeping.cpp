#include "driver/bookkeeping.hpp"

#include <algorithm>
#include <cmath>

namespace shoalix {

void book_transport_volumes(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float ydfac3 = c.YDFAC * c.YDFAC * c.YDFAC;
  for (int i = 1; i <= c.NX + 1; ++i) {
    o.VNTOT(i) += o.QSUM(i) * c.VOLSTEP;
    o.VLTOT(i) += o.QLSUM(i) * c.VOLSTEP;
    o.VRTOT(i) += o.QRSUM(i) * c.VOLSTEP;
    o.VGTOT(i) += o.QGSUM(i) * c.VOLSTEP;
    o.VNTOTCUM(i) += o.QSUM(i) * c.VOLSTEP;
    o.VLTOTCUM(i) += o.QLSUM(i) * c.VOLSTEP;
    o.VRTOTCUM(i) += o.QRSUM(i) * c.VOLSTEP;
    o.QINST(i) = o.QSUM(i) * 3600.0f * 24.0f * 365.25f / ydfac3;
  }
}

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

void update_extreme_shorelines(Model& m) {
  A2Other& o = m.oth;
  for (int i = 1; i <= m.cfg.NX; ++i) {
    o.YMAX(i) = std::max(o.YMAX(i), static_cast<float>(o.Y(i)));
    o.YMIN(i) = std::min(o.YMIN(i), static_cast<float>(o.Y(i)));
  }
}

void prepare_anniversary_volumes(Model& m) {
  A2Other& o = m.oth;
  const int NX = m.cfg.NX;
  for (int i = 1; i <= NX; ++i) o.YDIFF(i) = static_cast<float>(o.Y(i) - o.YINIT(i));
  float G = 0.0f;
  for (int i = 1; i <= NX + 1; ++i) G = std::max(G, o.VGTOT(i));
  const bool scaled = G > 100000.0f;
  if (scaled) {
    for (int i = 1; i <= NX + 1; ++i) {
      o.VNTOT(i) *= 0.001f;
      o.VLTOT(i) *= 0.001f;
      o.VRTOT(i) *= 0.001f;
      o.VGTOT(i) *= 0.001f;
    }
  }
  o.LASTPRINT_SCALED = scaled ? 1 : 0;
}

void reset_anniversary_volumes(Model& m) {
  A2Other& o = m.oth;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    o.VNTOT(i) = 0.0f;
    o.VLTOT(i) = 0.0f;
    o.VRTOT(i) = 0.0f;
    o.VGTOT(i) = 0.0f;
  }
}

void compute_mean_annual_transports(Model& m) {
  A2Other& o = m.oth;
  // Per year of the time simulated.
  const double days = static_cast<double>(o.ELAPSED) / static_cast<double>(kTicksPerDay);
  const double per_year = days > 0.0 ? 365.25 / days : 0.0;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    o.QNMEAN(i) = static_cast<double>(o.VNTOTCUM(i)) * per_year;
    o.QLMEAN(i) = static_cast<double>(o.VLTOTCUM(i)) * per_year;
    o.QRMEAN(i) = static_cast<double>(o.VRTOTCUM(i)) * per_year;
  }
}

}  // namespace shoalix
