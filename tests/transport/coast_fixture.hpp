// A small straight coast for the transport tests: uniform cells, constant
// transport coefficients, breaking waves set by hand.
#pragma once

#include <cmath>
#include <sstream>
#include <vector>

#include "model/model.hpp"

namespace shoalix::test {

struct TransportCoast {
  std::ostringstream console;
  Model m{console};

  explicit TransportCoast(int NX = 10) {
    A2Cfg& c = m.cfg;
    c.NX = NX;
    c.DT = 1.0f;
    c.GAMMA = 0.78f;
    c.APROF = 0.1f;
    c.CKAP1 = (1.0f - 0.4f) * 1.65f * 2.3859324f;
    m.oth.SLOPE = 0.02f;
    for (int i = 1; i <= NX + 1; ++i) {
      c.DX(i) = 50.0f;
      c.DCLOS(i) = 8.0f;
      c.ABH(i) = 2.0f;
      c.K1N(i) = 0.5f;
      c.K2N(i) = 0.25f;
      c.KAP1N(i) = c.K1N(i) / (16.0f * c.CKAP1);
      c.KAP2N(i) = c.K2N(i) / (m.oth.SLOPE * 8.0f * c.CKAP1);
    }
    for (int j = 1; j <= NX; ++j) {
      m.oth.Y(j) = 100.0;
      m.oth.YS(j) = -9999.0;
    }
  }

  int NX() const { return m.cfg.NX; }

  // Breaking wave at wall i: height h, angle to the shoreline alpha (the
  // shoreline itself along the x axis), shallow-water group celerity.
  void wave(int i, float h, float alpha) {
    m.oth.HBTOT(i) = h;
    m.oth.ZBTOT(i) = alpha;
    m.oth.ZSC(i) = 0.0f;
    m.oth.CGTOT(i) = std::sqrt(m.cfg.GRAV * h / m.cfg.GAMMA);
  }
  void uniform_waves(float h, float alpha) {
    for (int i = 1; i <= NX() + 1; ++i) wave(i, h, alpha);
  }

  // Classic energy-flux transport KAP1N*H^2*Cg*sin(2 alpha) at wall i.
  double classic(int i) const {
    const A2Other& o = m.oth;
    const double h = o.HBTOT(i);
    return m.cfg.KAP1N(i) * h * h * o.CGTOT(i) * std::sin(2.0 * (o.ZBTOT(i) - o.ZSC(i)));
  }

  // Sediment volume of the active profile above the start values.
  double volume() const {
    double v = 0.0;
    for (int j = 1; j <= NX(); ++j)
      v += m.oth.Y(j) * m.cfg.DX(j) * (m.cfg.DCLOS(j) + m.cfg.ABH(j));
    return v;
  }

  std::vector<double> shoreline() const {
    std::vector<double> y;
    for (int j = 1; j <= NX(); ++j) y.push_back(m.oth.Y(j));
    return y;
  }
};

}  // namespace shoalix::test
