#include "transport/transe.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/libm_kernels.hpp"
#include "inlets/inlet.hpp"
#include "model/model.hpp"
#include "transport/ysexp.hpp"
#include "transport/ytexp.hpp"

namespace shoalix {
namespace {

// The time loop computes transport over every wall: walls 1..NX+1.
constexpr int first_wall = 1;

// A groin code that blocks the longshore transport at its wall: an active
// groin, diffracting or not, or an inactive (short) diffracting groin
// (|LDG| 1 or 3).
bool blocks(int code) {
  const int a = std::abs(code);
  return a == ldg::DIFFRACTING || a == ldg::INACTIVE;
}

// A diffracting groin, active or not, at the wall: the transport gradient
// and the breakwater diversion stop there.
bool diffracting_groin(int code) { return code == ldg::DIFFRACTING || code == ldg::INACTIVE; }

// An active groin, diffracting or not: its passing share raises the
// high-angle limit next to it.
bool active_groin(int code) { return code == ldg::DIFFRACTING || code == ldg::NON_DIFFRACTING; }

// Factors of the step and cleared transport.
void step_factors(Model& m, float DTS) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int NX = c.NX;
  for (int i = 1; i <= NX; ++i) o.DD(i) = DTS / (c.DCLOS(i) + c.ABH(i));
  // GAMMA*GRAV is the first product of every wall's UM (held in a local, and
  // UM formed in a loop of its own, so that the compiler takes several walls
  // at a time).
  const float gamma_grav = c.GAMMA * c.GRAV;
  for (int i = 1; i <= NX + 1; ++i) {
    o.Q(i) = 0.0f;
    o.QDB(i) = 0.0f;
    o.QLSUM(i) = 0.0f;
    o.QRSUM(i) = 0.0f;
    o.QGSUM(i) = 0.0f;
  }
  for (int i = 1; i <= NX + 1; ++i) o.UM(i) = std::sqrt(gamma_grav * o.HBTOT(i) * 0.25f / 1.416f);
}

// The wave-driven current and transport of `n` walls whose K1 is not zero,
// Q = KAP1N*HBTOT^2*CGTOT*sin(2 alpha) without tide and gradient, from the
// sine and cosine of the wave angle alpha to the shoreline, HBTOT^1.5 and
// the gradient term G. The arrays do not overlap; the loop has no branch,
// so the compiler takes several walls at a time.
struct WallTransportInputs {
  const float *K1N, *K2N, *KAP1N, *UM, *CGTOT, *VTIDE, *VWIND, *sin_alpha, *cos_alpha, *hb_15, *G,
      *DXW, *slope;
  float GAMMA, GRAV, root;
};
void wave_driven_transport(int n, const WallTransportInputs& in, float* __restrict VWAVE,
                           float* __restrict VL, float* __restrict Q) {
  const float* __restrict K1N = in.K1N;
  const float* __restrict K2N = in.K2N;
  const float* __restrict KAP1N = in.KAP1N;
  const float* __restrict UM = in.UM;
  const float* __restrict CGTOT = in.CGTOT;
  const float* __restrict VTIDE = in.VTIDE;
  const float* __restrict VWIND = in.VWIND;
  const float* __restrict sin_alpha = in.sin_alpha;
  const float* __restrict cos_alpha = in.cos_alpha;
  const float* __restrict hb_15 = in.hb_15;
  const float* __restrict G = in.G;
  const float* __restrict DXW = in.DXW;
  const float* __restrict slope = in.slope;
  const float GAMMA = in.GAMMA, GRAV = in.GRAV, root = in.root;
  for (int j = 0; j < n; ++j) {
    const float K1B = K1N[j] / 2.7f;
    VWAVE[j] = (K1N[j] / K1B) * UM[j] * sin_alpha[j] -
               (K2N[j] / K1B) * UM[j] * 4.0f / GAMMA / GRAV / DXW[j] * 0.5f * G[j] / slope[j];
    VL[j] = VWAVE[j] + VTIDE[j] + VWIND[j];
    Q[j] = hb_15[j] * CGTOT[j] * 4.0f * KAP1N[j] / K1N[j] * K1B * cos_alpha[j] * VL[j] * root;
  }
}

// Longshore current and transport of walls first..last before the groins,
// the breakwater diversion and the high-angle limit. `root` is
// sqrt(1.416/GAMMA/GRAV), the same for every wall. The library functions
// of all walls are formed first, through the array kernels.
void wall_transports_before_limits(Model& m, int first, int last, float root) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const int n = last - first + 1;
  // WORK1: the wave angle to the shoreline, then HBTOT^1.5; WORK2, WORK3:
  // its sine and cosine; WORK4: the gradient term; WORK5: the cell width
  // of the wall (the last wall takes its left cell's).
  for (int i = first; i <= last; ++i) {
    o.WORK1(i) = o.ZBTOT(i) - o.ZSC(i);
    o.WORK4(i) = gradient_term(m, i, last);
    o.WORK5(i) = i == last ? c.DX(i - 1) : c.DX(i);
    o.VWIND(i) = 0.0f;
  }
  sincos_each(&o.WORK1(first), n, &o.WORK2(first), &o.WORK3(first));
  pow_each(&o.HBTOT(first), 1.5f, n, &o.WORK1(first));
  wave_driven_transport(n,
                        {&c.K1N(first), &c.K2N(first), &c.KAP1N(first), &o.UM(first),
                         &o.CGTOT(first), &m.tid.VTIDE(first), &o.VWIND(first), &o.WORK2(first),
                         &o.WORK3(first), &o.WORK1(first), &o.WORK4(first), &o.WORK5(first),
                         &o.SLOPE(first), c.GAMMA, c.GRAV, root},
                        &o.VWAVE(first), &o.VL(first), &o.Q(first));
  for (int i = first; i <= last; ++i) {
    if (c.K1N(i) != 0.0f) continue;
    // K1 = 0: neither the wave angle nor the tidal current moves sand; the
    // gradient part keeps its finite value, as KAP1N/K1N = 1/(16*CKAP1).
    const float G = o.WORK4(i), DXW = o.WORK5(i), cos_alpha = o.WORK3(i), hb_15 = o.WORK1(i);
    o.VWAVE(i) = 0.0f;
    o.VL(i) = m.tid.VTIDE(i) + o.VWIND(i);
    o.Q(i) = -hb_15 * o.CGTOT(i) * 4.0f / (16.0f * c.CKAP1) * cos_alpha * c.K2N(i) * o.UM(i) *
             4.0f / c.GAMMA / c.GRAV / DXW * 0.5f * G / o.SLOPE(i) * root;
  }
}

// Up-drift end of a detached breakwater at wall i (1 < i <= NX): part
// of the transport entering the lee is diverted into QDB, the more the
// shallower the water at the breakwater is compared with the surf zone.
// Q(i) keeps the whole transport: YTEXP takes the diverted part off the
// wall and places it in the lee, so the up-drift beach gives exactly the
// transport that arrives at the wall.
void breakwater_diversion(Model& m, int i) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  // A breakwater seaward of the shoreline or a tombolo (|LDB| 1) beside a
  // cell without one.
  const int b = std::abs(s.LDB(i));
  const int cl = std::abs(s.LDB(i - 1));
  int j = 0;
  if (b == ldb::SEAWARD && cl == ldb::NONE && o.Q(i) > 0.0f) j = i;          // enters the lee from the left
  else if (b == ldb::NONE && cl == ldb::SEAWARD && o.Q(i) < 0.0f) j = i - 1;  // enters the lee from the right
  else return;
  const float d = static_cast<float>(o.DBY(j) - (o.Y(i) + o.Y(i - 1)) / 2.0);
  const float DBW = d >= 0.0f ? c.APROF * std::pow(d, 0.667f) : 0.0f;
  const float DB = 1.27f * o.HBTOT(i) / c.GAMMA;
  float F = DB <= 0.01f ? 0.0f : 1.0f - DBW / DB;
  if (DB < DBW) F = 0.0f;
  if (F > 1.0f) F = 1.0f;
  o.QDB(i) = 0.5f * F * o.Q(i);
}

// Transport at every wall, in ascending order with a running groin
// pointer, and the high-angle limit. Waves arriving at more than 90 degrees
// to the shoreline take the transport of the up-drift neighbour wall raised
// by 10 % (times the groin factor at a groin wall). For transport toward
// higher numbers that neighbour is the left wall, already computed in this
// pass; for transport toward lower numbers it is the right wall, so those
// walls are taken in a second, descending pass. Two adjacent walls whose
// high angles point away from each other each take the other's computed
// value, so a coast and its mirror image give mirror results.
void wall_transports(Model& m, int last_wall) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const int NX = c.NX;
  const float half_pi = c.PI / 2.0f;
  auto alpha_at = [&](int i) { return o.ZBTOT(i) - o.ZSC(i); };
  wall_transports_before_limits(m, first_wall, last_wall, std::sqrt(1.416f / c.GAMMA / c.GRAV));

  int k = s.NGR > 0 ? 1 : -1;  // next groin
  int last_groin_wall = 0, last_groin_k = 0;
  bool last_groin_active = false;
  // Factor of the high-angle limit at wall j in the ascending pass.
  auto ascending_factor = [&](int j) {
    return (j == last_groin_wall && last_groin_active) ? 1.1f * s.PBG(last_groin_k) : 1.1f;
  };

  for (int i = 1; i <= NX + 1; ++i) {
    if (i < first_wall || i > last_wall) {
      o.Q(i) = 0.0f;
      continue;
    }
    const float alpha = alpha_at(i);
    const bool groin_wall = k > 0 && i == s.IXGR(k);

    // Groin: only the passing fraction crosses the wall.
    if (groin_wall) {
      if (blocks(s.LDG(i))) o.Q(i) = s.PBG(k) * o.Q(i);
      last_groin_wall = i;
      last_groin_k = k;
      last_groin_active = active_groin(s.LDG(i));
      k = k < s.NGR ? k + 1 : -1;
    }

    if (i > 1 && i <= NX && !diffracting_groin(s.LDG(i))) breakwater_diversion(m, i);

    if (alpha > half_pi && i > first_wall) {
      if (alpha_at(i - 1) < -half_pi) {
        // The left neighbour points the other way: exchange computed values.
        const float own = o.Q(i);
        o.Q(i) = ascending_factor(i) * o.Q(i - 1);
        o.Q(i - 1) = ascending_factor(i - 1) * own;
      } else {
        o.Q(i) = ascending_factor(i) * o.Q(i - 1);
      }
    }
  }

  // Descending pass for angles below -90 degrees.
  int kd = s.NGR;  // groin at or below the wall
  for (int i = std::min(NX, last_wall); i >= first_wall; --i) {
    while (kd > 0 && s.IXGR(kd) > i) --kd;
    if (!(alpha_at(i) < -half_pi)) continue;
    if (alpha_at(i + 1) > half_pi && i + 1 > first_wall) continue;  // exchanged above
    const bool active = kd > 0 && s.IXGR(kd) == i && active_groin(s.LDG(i));
    const float f = active ? 1.1f * s.PBG(kd) : 1.1f;
    o.Q(i) = f * o.Q(i + 1);
  }
}

// The lateral boundaries without a groin on their wall, with the advance
// of their end cell in the step (0 for a pinned beach). A groin on the
// boundary wall (a gated end) keeps the transport the groin let through.
FreeEnds free_ends(const Model& m) {
  const A2Spd& s = m.spd;
  FreeEnds ends;
  ends.left = !(s.NGR > 0 && s.IXGR(1) == 1);
  ends.right = !(s.NGR > 0 && s.IXGR(s.NGR) == m.cfg.NX + 1);
  ends.RL = m.cfg.RLMOV;
  ends.RR = m.cfg.RRMOV;
  return ends;
}

// Lateral boundaries: a free end wall makes its cell move by exactly the
// boundary advance of the step.
void lateral_boundaries(Model& m, const FreeEnds& ends) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  if (ends.left) o.Q(1) = ends.left_wall(o.Q, c.DX, o.DD);
  if (ends.right) o.Q(c.NX + 1) = ends.right_wall(o.Q, c.DX, o.DD, c.NX);
}

// An inlet side takes sediment only when the neighbouring wall outside it
// carries sediment toward it; an inlet at a grid end has no such wall.
bool takes_from_left(const Model& m, int k) {
  const int L = m.spd.IINLS(k);
  return L - 1 >= 1 && m.oth.Q(L - 1) > 0.0f;
}
bool takes_from_right(const Model& m, int k) {
  const int R = m.spd.IINLE(k) + 1;
  return R + 1 <= m.cfg.NX + 1 && m.oth.Q(R + 1) < 0.0f;
}

// The walls through which sand enters each inlet. Where no groin stands on
// the inlet wall, the beach cell next to the inlet passes on what reaches
// it; through a jetty passes what it lets through. No sand leaves an inlet
// through its walls.
void inlet_intake_walls(Model& m) {
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  auto passes = [&](int w) { return s.LDG(w) == ldg::OPEN || s.LDG(w) == ldg::UNDER_BREAKWATER; };
  for (int k = 1; k <= s.NINL; ++k) {
    const int L = s.IINLS(k);
    if (!takes_from_left(m, k)) o.Q(L) = 0.0f;
    else if (passes(L)) o.Q(L) = o.Q(L - 1);
    else o.Q(L) = std::max(o.Q(L), 0.0f);
    const int R = s.IINLE(k) + 1;
    if (!takes_from_right(m, k)) o.Q(R) = 0.0f;
    else if (passes(R)) o.Q(R) = o.Q(R + 1);
    else o.Q(R) = std::min(o.Q(R), 0.0f);
  }
}

// The hand-off to each inlet of the sand that crossed its walls in the
// shoreline update: a seawall beside the inlet may have cut what its beach
// could give (even all that reached that beach, while the beach cell next
// to the inlet still gives its own sand), a breakwater lee beside it may
// have held or passed sand, and the inlet takes exactly what the beach
// gave.
void inlet_handoff(Model& m, float DTS) {
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  for (int k = 1; k <= s.NINL; ++k) {
    const int L = s.IINLS(k);
    const int R = s.IINLE(k) + 1;
    if (o.Q(L) > 0.0f || takes_from_left(m, k)) (void)INLET(m, +1, o.Q(L), k, DTS);
    if (o.Q(R) < 0.0f || takes_from_right(m, k)) (void)INLET(m, -1, o.Q(R), k, DTS);
  }
}

// Groups of adjoining detached breakwaters: a breakwater whose first cell
// follows the previous one's last cell joins its group. Each phase of the
// lee solution runs for every group before the next phase, so that a
// group's cells are held on its line after every neighbour has spread its
// sand, on either side alike.
void breakwater_groups(Model& m) {
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  std::array<YtexpGroup, dim::MAXBWLIST> groups;
  int n = 0;
  for (int b = 1; b <= s.NDB; ++b) {
    YtexpGroup& g = groups[n++];
    g.IA = s.IXDBTP(1, b);
    g.IB = s.IXDBTP(2, b);
    while (b + 1 <= s.NDB && s.IXDBTP(1, b + 1) == g.IB + 1) g.IB = s.IXDBTP(2, ++b);
  }
  for (YtexpPhase phase : {YtexpPhase::Divert, YtexpPhase::Spread, YtexpPhase::Hold})
    for (int k = 0; k < n; ++k)
      YTEXP(phase, groups[k], o.DD, m.cfg.NX, o.QQ, o.Y, o.YOLD, o.Q, s.LDG, o.DBY, o.QDB,
            m.cfg.DX, s.LINL);
}

// Inlet walls for reporting: no transport across the inlet's own walls,
// and the walls outside them show the transport of their neighbours.
void inlet_walls_for_reporting(Model& m) {
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const int NX = m.cfg.NX;
  for (int k = 1; k <= s.NINL; ++k) {
    const int L = s.IINLS(k);
    const int R = s.IINLE(k) + 1;
    o.Q(L) = 0.0f;
    o.Q(R) = 0.0f;
    if (L - 2 >= 1) o.Q(L - 1) = o.Q(L - 2);
    if (R + 2 <= NX + 1) o.Q(R + 1) = o.Q(R + 2);
  }
}

// Left-going, right-going and gross transport of the step.
void transport_sums(Model& m, int last_wall) {
  A2Other& o = m.oth;
  for (int i = first_wall; i <= last_wall; ++i) {
    if (o.Q(i) <= 0.0f) {
      o.QLSUM(i) = o.QLSUM(i) + o.Q(i);
    } else {
      o.QRSUM(i) = o.QRSUM(i) + o.Q(i);
    }
    o.QGSUM(i) = o.QGSUM(i) + std::fabs(o.Q(i));
  }
}

// Profile shape parameter (m^1/3) from the median grain size in mm.
float profile_shape(float d50) {
  if (d50 < 0.4f) return 0.41f * std::pow(d50, 0.94f);
  if (d50 < 10.0f) return 0.23f * std::pow(d50, 0.32f);
  if (d50 < 40.0f) return 0.23f * std::pow(d50, 0.28f);
  return 0.46f * std::pow(d50, 0.11f);
}

}  // namespace

// Both cells beside a wall count, so that the coast and its mirror image
// take the same walls.
float gradient_term(const Model& m, int i, int last_wall) {
  const A2Other& o = m.oth;
  const A2Spd& s = m.spd;
  const int NX = m.cfg.NX;
  auto UM2 = [&](int j) { return o.UM(j) * o.UM(j); };
  auto tombolo = [&](int j) { return j >= 1 && j <= NX && s.LDB(j) == ldb::TOMBOLO; };
  // Wall w beside a cell whose shoreline has reached its breakwater line.
  auto held = [&](int w) {
    return (w - 1 >= 1 && o.DBY(w - 1) <= o.Y(w - 1)) || (w <= NX && o.DBY(w) <= o.Y(w));
  };

  if (o.ITRAP(i) == 1 || i == first_wall || i == last_wall || diffracting_groin(s.LDG(i)) ||
      tombolo(i - 1) || tombolo(i) || inside_inlet(s, i))
    return 0.0f;
  // Beside a blocked wall the difference is taken one-sided, away from it;
  // a wall blocked on both sides (a cell pair between a groin and a grid
  // end or another groin) has no side to take it from and no gradient. The
  // walls inside an inlet carry no waves by rule, not by any gradient of
  // the wave field, and block the difference as well.
  const bool right_blocked =
      blocks(s.LDG(i + 1)) || i == NX || tombolo(i + 1) || inside_inlet(s, i + 1);
  const bool left_blocked =
      blocks(s.LDG(i - 1)) || i == 2 || tombolo(i - 2) || inside_inlet(s, i - 1);
  if (right_blocked && left_blocked) return 0.0f;
  if (right_blocked) {
    if (held(i) || held(i - 1)) return 0.0f;
    return 2.0f * (UM2(i) - UM2(i - 1));
  }
  if (left_blocked) {
    if (held(i + 1) || held(i)) return 0.0f;
    return 2.0f * (UM2(i + 1) - UM2(i));
  }
  if (held(i + 1) || held(i - 1)) return 0.0f;
  return UM2(i + 1) - UM2(i - 1);
}

void setup_transport_constants(Model& m) {
  A2Cfg& c = m.cfg;
  c.APROF = profile_shape(c.D50);
  // (1 - porosity 0.4) (specific gravity 2.65 - 1) 1.416^2.5, the last for
  // the significant breaking height in place of the root-mean-square one.
  c.CKAP1 = (1.0f - 0.4f) * 1.65f * 2.3859324f;
  derive_kap1n(m);
}

void derive_kap1n(Model& m) {
  A2Cfg& c = m.cfg;
  for (int i = 1; i <= c.NX + 1; ++i) c.KAP1N(i) = c.K1N(i) / (16.0f * c.CKAP1);
}

void update_kap2n(Model& m) {
  A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const float a3 = c.APROF * c.APROF * c.APROF;
  for (int i = 1; i <= c.NX + 1; ++i) {
    o.SLOPE(i) = std::sqrt(a3 / o.DLTZ(i));
    c.KAP2N(i) = c.K2N(i) / (o.SLOPE(i) * 8.0f * c.CKAP1);
  }
}

EndTransport move_ends_without_waves(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const FreeEnds ends = free_ends(m);
  const float DTS = c.DT * 3600.0f;
  // Cell j advanced by `advance`, held on its seawall when it retreats;
  // returns the transport through the end wall that brought the change,
  // as a rate over the step, toward cell j.
  auto move = [&](int j, float advance) {
    double dy = advance;
    if (dy < 0.0 && o.Y(j) + dy < o.YS(j)) dy = std::min(0.0, o.YS(j) - o.Y(j));
    o.Y(j) += dy;
    return static_cast<float>(dy * c.DX(j) * (c.DCLOS(j) + c.ABH(j)) / DTS);
  };
  EndTransport t;
  if (ends.left && ends.RL != 0.0f) t.left = move(1, ends.RL);
  if (ends.right && ends.RR != 0.0f) t.right = -move(c.NX, ends.RR);
  return t;
}

void TRANSE(Model& m) {
  A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const int NX = c.NX;
  const int last_wall = NX + 1;
  const float DTS = c.DT * 3600.0f;

  step_factors(m, DTS);
  wall_transports(m, last_wall);
  const FreeEnds ends = free_ends(m);
  lateral_boundaries(m, ends);
  if (s.INLETS == 1) {
    if (s.IDREDG == 1) apply_dredging(m);
    inlet_intake_walls(m);
  }
  // The shoreline before the transport moves it.
  for (int i = 1; i <= NX; ++i) o.YOLD(i) = o.Y(i);
  YSEXP(o.DD, NX, o.QQ, o.Q, o.YS, o.Y, c.DX, s.LINL, ends);
  breakwater_groups(m);
  // The inlets take what crossed their walls once the seawalls and the
  // breakwater lees have set it, and release onto the shoreline.
  if (s.INLETS == 1) inlet_handoff(m, DTS);
  if (s.INLETS == 1) inlet_walls_for_reporting(m);
  transport_sums(m, last_wall);
  for (int i = 1; i <= NX + 1; ++i) o.QSUM(i) = o.Q(i);
}

}  // namespace shoalix
