#include "waves/transform.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/libm_kernels.hpp"
#include "model/model.hpp"
#include "waves/brk.hpp"
#include "waves/disp.hpp"
#include "waves/offin.hpp"
#include "waves/wave_input.hpp"
#include "waves/wave_kernels.hpp"

namespace shoalix {

void offshore_contour_input(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nx = c.NX;
  for (int i = 1; i <= nx; ++i) o.YOFFIN(i) = o.Y(i);
  // Across an inlet the contour follows a straight line between the cells
  // on either side of it.
  for (int k = 1; k <= m.spd.NINL; ++k) {
    const int a = m.spd.IINLS(k) - 1, b = m.spd.IINLE(k) + 1;
    if (a < 1 || b > nx) continue;
    for (int i = m.spd.IINLS(k); i <= m.spd.IINLE(k); ++i) {
      const double f = (c.XCOORD(i) - c.XCOORD(a)) / (c.XCOORD(b) - c.XCOORD(a));
      o.YOFFIN(i) = o.YOFFIN(a) + (o.YOFFIN(b) - o.YOFFIN(a)) * f;
    }
  }
}

void offshore_contour(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int nx = c.NX;
  if (c.IREG != ireg::FIXED_OFFSHORE && OFFIN(o.YOFFIN, o.YOFF, nx, m.cfg.ISMOOTH))
    report(m, Msg::SmoothingLimited, {std::to_string(nx)});
  // The slope of the contour across wall 2..NX, turned into its angle in
  // place for all those walls at once; wall 1 takes the angle of wall 2.
  for (int i = 2; i <= nx; ++i)
    o.ZOC(i) = (o.YOFF(i) - o.YOFF(i - 1)) / ((c.DX(i) + c.DX(i - 1)) / 2.0f);
  if (nx >= 2) atan_each(&o.ZOC(2), nx - 1, &o.ZOC(2));
  o.ZOC(1) = nx >= 2 ? o.ZOC(2) : 0.0f;
  o.ZOC(nx + 1) = o.ZOC(nx);
}

bool is_calm_step(const Model& m) {
  for (int i = 1; i <= m.cfg.NX + 1; ++i)
    if (m.xrw.TRF(i) <= 0.0f || m.xrw.HRF(i) == 0.0f) return true;
  return false;
}

bool offshore_direction_ok(const Model& m) {
  for (int i = 1; i <= m.cfg.NX + 1; ++i)
    if (!heads_out_to_sea(m, i)) return true;
  return false;
}

void set_step_wave(Model& m) {
  const float PI = m.cfg.PI, GRAV = m.cfg.GRAV;
  m.oth.THETA0 = m.osw.ZOFF * PI / 180.0f;
  m.oth.OMEGA = 2.0f * PI / m.osw.TOFF;
  m.oth.AKDEEP = m.oth.OMEGA * m.oth.OMEGA / GRAV;
}

void check_wave_balance(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Xrw& x = m.xrw;
  for (int i = 1; i <= c.NX + 1; ++i) {
    const float ht = x.HRF(i) / x.TRF(i);
    m.oth.DLTZ(i) = 2.28f * x.HRF(i) - 68.5f * ht * ht / c.GRAV;
    if (m.oth.DLTZ(i) <= 0.0f) {
      // The reference wave of every cell, each list as free-format numbers.
      FreeRecord h, t, z;
      for (int j = 1; j <= c.NX; ++j) {
        h << x.HRF(j);
        t << x.TRF(j);
        z << x.ZRFPRTOUT(j);
      }
      stop(m, Msg::BadWaveBalance,
           {c.IT, i, h.str().substr(1), t.str().substr(1), z.str().substr(1)});
    }
  }
}

void shoreline_orientation(Model& m) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const int nx = c.NX;
  // The angle of the shoreline across wall 2..NX, for all those walls at
  // once; wall 1 takes the angle of wall 2.
  for (int i = 2; i <= nx; ++i) {
    const double dx = 0.5 * (static_cast<double>(c.DX(i - 1)) + static_cast<double>(c.DX(i)));
    o.TANSC(i) = (o.Y(i) - o.Y(i - 1)) / dx;
  }
  if (nx >= 2) atan_to_float_each(&o.TANSC(2), nx - 1, &o.ZSCRAW(2));
  // The angle at every wall as the shoreline gives it (wall 1 that of wall
  // 2, wall NX+1 that of wall NX).
  auto raw = [&](int i) { return o.ZSCRAW(std::max(2, std::min(i, nx))); };
  int next = 1;  // pointer to the next groin in wall order
  for (int i = 1; i <= nx; ++i) {
    o.ZSC(i) = nx >= 2 ? raw(i) : 0.0f;
    if (next <= s.NGR && i == s.IXGR(next)) {
      // At a groin the orientation is the mean of the angles at its wall and
      // the walls on either side, all of this step.
      if (i > 1 && s.LDG(i) != ldg::NON_DIFFRACTING_BURIED && s.LDG(i) != ldg::INACTIVE)
        o.ZSC(i) = (raw(i - 1) + raw(i) + raw(i + 1)) / 3.0f;
      ++next;
    }
  }
  o.ZSC(nx + 1) = nx >= 2 ? raw(nx + 1) : o.ZSC(nx);
  if (s.LDG(1) == ldg::DIFFRACTING || s.LDG(1) == ldg::NON_DIFFRACTING) {
    o.ZSC(1) = c.LBCTYPE == bctype::GROIN_NORMAL
                   ? 0.0f
                   : static_cast<float>(std::atan((o.Y(1) - (s.YGR(1) - c.LGROINY)) / c.DX(1)));
  }
  if (s.LDG(nx + 1) == ldg::DIFFRACTING || s.LDG(nx + 1) == ldg::NON_DIFFRACTING) {
    o.ZSC(nx + 1) =
        c.RBCTYPE == bctype::GROIN_NORMAL
            ? 0.0f
            : static_cast<float>(std::atan(((s.YGR(s.NGR) - c.RGROINY) - o.Y(nx)) / c.DX(nx)));
  }
}

void undiffracted_breaking(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Xrw& x = m.xrw;
  A2Other& o = m.oth;
  DispResult ref{};
  for (int i = 1; i <= c.NX + 1; ++i) {
    // Walls with the reference wave of the wall before share its solution.
    if (i == 1 || x.TRF(i) != x.TRF(i - 1) || x.DRF(i) != x.DRF(i - 1))
      ref = DISP(x.TRF(i), x.DRF(i));
    x.CGRF(i) = ref.CG;
    x.KRF(i) = ref.K;
    // A wave travelling away from this part of the contour breaks as a
    // normally incident wave on a shore-parallel contour.
    if (std::fabs(x.ZOFFW(i) - o.ZOC(i) * 180.0f / c.PI) >= 90.0f) {
      x.ZRF(i) = 0.0f;
      o.ZOC(i) = 0.0f;
    }
    o.NRF(i) = ref.N;
    if (x.HRF(i) > 0.0f) o.WAVES_SEEN = 1;
  }
  // BREAK for every wall at once: the breaking point, the angle, and the
  // wave number and group velocity at the breaking depth.
  const int nw = c.NX + 1;
  break_points({x.KRF.data(), x.HRF.data(), x.TRF.data(), x.ZRF.data(), o.NRF.data(), o.ZOC.data()},
               c.GAMMA, nw, {o.WORK1.data(), o.WORK2.data(), o.WORK3.data()}, o.DBR.data(),
               o.HBR.data(), o.SBR.data());
  asin_plus(o.SBR.data(), o.ZOC.data(), nw, o.ZBR.data());
  disp_each(x.TRF.data(), o.DBR.data(), nw, o.CGBR.data(), o.KBR.data());
  // No wave breaks on a wall whose offshore wave heads out to sea.
  for (int i = 1; i <= nw; ++i) {
    if (!heads_out_to_sea(m, i)) continue;
    o.HBR(i) = 0.0f;
    o.ZBR(i) = 0.0f;
    o.CGBR(i) = 0.0f;
  }
}

void breaking_kinematics(Model& m) {
  A2Other& o = m.oth;
  const float gamma = m.cfg.GAMMA;
  const int nw = m.cfg.NX + 1;
  // WORK1: the breaking depth of each wall, 1 m where no wave breaks (its
  // values are then cleared); the period is the wall's own.
  for (int i = 1; i <= nw; ++i) {
    const float db = o.HBTOT(i) / gamma;
    o.WORK1(i) = db > 0.0f ? db : 1.0f;
  }
  disp_each(m.xrw.TRF.data(), o.WORK1.data(), nw, o.CGTOT.data(), o.KBTOT.data());
  for (int i = 1; i <= nw; ++i) {
    if (o.HBTOT(i) / gamma > 0.0f) continue;
    o.CGTOT(i) = 0.0f;
    o.KBTOT(i) = 0.0f;
  }
}

}  // namespace shoalix
