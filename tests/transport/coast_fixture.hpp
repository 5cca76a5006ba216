// A small straight coast for the transport tests, set up by the program:
// cells of 50 m, K1 0.5 and K2 0.25, a closure depth of 8 m and a berm of
// 2 m, the shoreline 100 m seaward and no seawall; the constant wave of the
// first step read, with the slope and the gradient coefficient it gives.
// The tests set the breaking waves by hand.
#pragma once

#include <cmath>
#include <vector>

#include "case_builder.hpp"
#include "transport/transe.hpp"
#include "waves/transform.hpp"
#include "waves/wave_input.hpp"

namespace shoalix::test {

inline Coast transport_coast(int nx, const std::string& more = "") {
  Coast c;
  c.nx = nx;
  c.dx = 50.0f;
  c.dt = 1.0f;
  c.extra = "K2: 0.25\n" + more;
  return c;
}

struct TransportCoast : SetUpModel {
  // `more`: further configuration lines (structures).
  explicit TransportCoast(int NX = 10, const std::string& more = "")
      : SetUpModel(transport_coast(NX, more)) {
    // The wave of the first step: its closure depth gives the slope and KAP2N.
    WAVIN(m);
    check_wave_balance(m);
    update_kap2n(m);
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
