#include "transport/crossshore.hpp"

#include <algorithm>
#include <cmath>

#include "model/model.hpp"

namespace shoalix {

double cell_wave_energy(float h_left, float t_left, float h_right, float t_right) {
  const double left = t_left > 0.0f ? static_cast<double>(h_left) * h_left : 0.0;
  const double right = t_right > 0.0f ? static_cast<double>(h_right) * h_right : 0.0;
  return 0.5 * (left + right);
}

double cross_shore_position(double S, double E, double a, double b, double cacc, double cero,
                            double hours) {
  if (!(E > 0.0) || a == 0.0) return S;
  const double excess = E - (a * S + b);
  const double C = excess < 0.0 ? cacc : cero;
  const double rate = C * a * std::sqrt(E);  // per hour, >= 0
  const double Seq = (E - b) / a;
  // S - Seq decays as exp(-rate t): the step's share of the way is
  // 1 - exp(-rate hours), written with expm1 so that slow rates keep
  // their digits.
  return S + (Seq - S) * -std::expm1(-rate * hours);
}

double sea_level_rise(double years, double rate, double accel) {
  return rate * years + 0.5 * accel * years * years;
}

double bruun_recession(double dsl, double width, double height) { return dsl * width / height; }

double trend_movement(double rate, double hours) { return rate * hours / (365.25 * 24.0); }

namespace {

// A change of the shoreline of cell i limited by its seawall line
// (landward) and its breakwater line (seaward).
double limited_change(const A2Other& o, int i, double d) {
  if (d < 0.0) return std::max(d, std::min(0.0, o.YS(i) - o.Y(i)));
  if (d > 0.0) return std::min(d, std::max(0.0, o.DBY(i) - o.Y(i)));
  return d;
}

}  // namespace

void cross_shore_sea_level_and_trend(Model& m, bool waves_reach_shore) {
  A2Hyb& h = m.hyb;
  A2Other& o = m.oth;
  const A2Cfg& c = m.cfg;
  const A2Xrw& x = m.xrw;
  const double hours = static_cast<double>(o.DTTICKS) / static_cast<double>(kTicksPerHour);

  // The rise of the step: the sea level at its end less that at its start.
  double dsl = 0.0;
  if (h.ISLR == 1) {
    const double years =
        static_cast<double>(o.ELAPSED) / (365.25 * static_cast<double>(kTicksPerDay));
    const double now = sea_level_rise(years, h.SLRRATE, h.SLRACCEL);
    dsl = now - h.SLNOW;
    h.SLNOW = now;
  }

  h.VCSTOT = 0.0;
  h.VSLTOT = 0.0;
  h.VTRTOT = 0.0;
  for (int i = 1; i <= c.NX; ++i) {
    const double height = static_cast<double>(c.DCLOS(i)) + c.ABH(i);
    // Volume of the active profile per metre of shoreline movement, m2.
    const double per_metre = static_cast<double>(c.DX(i)) * height;
    if (m.spd.LINL(i) != 1) {
      if (h.ICROSS == 1) {
        const double E = waves_reach_shore
                             ? cell_wave_energy(x.HRF(i), x.TRF(i), x.HRF(i + 1), x.TRF(i + 1))
                             : 0.0;
        const double S = h.YCS(i);
        const double to = cross_shore_position(S, E, h.CSA(i), h.CSB(i), h.CSCACC(i), h.CSCERO(i),
                                               hours);
        const double d = limited_change(o, i, to - S);
        h.YCS(i) = S + d;
        o.Y(i) += d;
        h.VCSCELL(i) += d * per_metre;
      }
      if (h.ISLR == 1) {
        const double d = limited_change(o, i, -bruun_recession(dsl, h.SLRW(i), height));
        h.YSL(i) += d;
        o.Y(i) += d;
        h.VSLCELL(i) += d * per_metre;
      }
      if (h.ITREND == 1) {
        const double rate = static_cast<double>(h.TREND(i)) * c.LENFAC;
        const double d = limited_change(o, i, trend_movement(rate, hours));
        h.YTR(i) += d;
        o.Y(i) += d;
        h.VTRCELL(i) += d * per_metre;
      }
    }
    h.VCSTOT += h.VCSCELL(i);
    h.VSLTOT += h.VSLCELL(i);
    h.VTRTOT += h.VTRCELL(i);
  }
}

}  // namespace shoalix
