#include "driver/bookkeeping.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace shoalix {

namespace {

// The volumes of a step at wall i whose net, left-going, right-going and
// gross transports were q, ql, qr and qg (m3/s), added to those since the
// last anniversary and since the start.
void book_wall(Model& m, int i, float q, float ql, float qr, float qg) {
  const float v = m.cfg.VOLSTEP;
  A2Other& o = m.oth;
  o.VNTOT(i) += q * v;
  o.VLTOT(i) += ql * v;
  o.VRTOT(i) += qr * v;
  o.VGTOT(i) += qg * v;
  o.VNTOTCUM(i) += q * v;
  o.VLTOTCUM(i) += ql * v;
  o.VRTOTCUM(i) += qr * v;
}

}  // namespace

void book_transport_volumes(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float ydfac3 = c.YDFAC * c.YDFAC * c.YDFAC;
  for (int i = 1; i <= c.NX + 1; ++i) {
    book_wall(m, i, o.QSUM(i), o.QLSUM(i), o.QRSUM(i), o.QGSUM(i));
    o.QINST(i) = o.QSUM(i) * 3600.0f * 24.0f * 365.25f / ydfac3;
  }
}

void book_end_transport(Model& m, float q_left, float q_right) {
  for (const auto& [i, q] : {std::pair{1, q_left}, std::pair{m.cfg.NX + 1, q_right}}) {
    if (q == 0.0f) continue;
    book_wall(m, i, q, q <= 0.0f ? q : 0.0f, q > 0.0f ? q : 0.0f, std::fabs(q));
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
