#include "transport/bypass.hpp"

#include <algorithm>
#include <cmath>

#include "model/model.hpp"

namespace shoalix {
namespace {

// The walls of the transport computation.
constexpr int first_wall = 1;

// A non-diffracting groin is buried when it reaches less than this far
// beyond the shoreline, and active again from the second length on; a
// diffracting groin shorter than the third is inactive (m).
constexpr float kBuryLength = 1.0f;
constexpr float kActiveLength = 2.0f;
constexpr float kInactiveLength = 0.2f;

// The seaward lengths of a groin: how far its tip lies beyond the shoreline
// on its left and on its right side, each extrapolated from its side to the
// groin wall, never negative (m).
struct SeawardLengths {
  float YL = 0.0f;
  float YR = 0.0f;
};

SeawardLengths seaward_lengths(const Model& m, int k) {
  const A2Cfg& c = m.cfg;
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  const int w = s.IXGR(k);
  SeawardLengths len;
  len.YL = w <= 2 ? c.LGROINY
                  : static_cast<float>(s.YGR(k) - (o.Y(w - 1) + (o.Y(w - 1) - o.Y(w - 2)) / 2.0));
  len.YR = w >= c.NX ? c.RGROINY
                     : static_cast<float>(s.YGR(k) - (o.Y(w) + (o.Y(w) - o.Y(w + 1)) / 2.0));
  len.YL = std::max(len.YL, 0.0f);
  len.YR = std::max(len.YR, 0.0f);
  return len;
}

// The state of groin k from its larger seaward length YM. A groin on a
// boundary wall gates the boundary and is never buried or made inactive.
// An inactive diffracting groin stays inactive here; the breakwater and
// burial states re-derive the diffracting codes from the shoreline.
void update_groin_state(Model& m, int k, float YM) {
  A2Spd& s = m.spd;
  const int w = s.IXGR(k);
  const bool boundary = w == 1 || w == m.cfg.NX + 1;
  int& code = s.LDG(w);
  if (code < 0) {
    if (YM >= kActiveLength) {
      code = ldg::NON_DIFFRACTING;
    } else if (YM < kBuryLength) {
      code = boundary ? ldg::NON_DIFFRACTING : ldg::NON_DIFFRACTING_BURIED;
      s.PBG(k) = 1.0f;
    }
  } else if (code == ldg::DIFFRACTING && YM < kInactiveLength && !boundary) {
    code = ldg::INACTIVE;
  }
}

// At a groin on a breakwater tip wall, the share BYP that passes around the
// groin tip runs along the breakwater instead of crossing the wall, and is
// not fed anywhere else: so for transport out of the breakwater's lee (toward
// lower cells at its first wall, toward higher cells at its end wall, either
// way at a wall two breakwaters share); for transport from the open coast
// only where the groin tip lies exactly on the line of the breakwater's cell
// beside the wall. Both ends alike, so that a coast and its mirror image
// agree.
void breakwater_end_groin(Model& m, int k, const BypassResult& r) {
  A2Spd& s = m.spd;
  const int type = s.IGRTYP(k);
  const int w = s.IXGR(k);
  auto on_line = [&](int cell) { return static_cast<double>(s.YGR(k)) == m.oth.DBY(cell); };
  bool to_lee = true;
  if (r.QN >= 0.0f) {
    to_lee = type == igrtyp::END_WALL || type == igrtyp::END_AND_FIRST ||
             (type == igrtyp::FIRST_CELL_WALL && on_line(w));
  } else {
    to_lee = type == igrtyp::FIRST_CELL_WALL || type == igrtyp::END_AND_FIRST ||
             (type == igrtyp::END_WALL && on_line(w - 1));
  }
  if (to_lee) s.PBG(k) -= r.BYP;
}

}  // namespace

void setup_groin_codes(Model& m) {
  A2Spd& s = m.spd;
  const int NX = m.cfg.NX;
  for (int k = 1; k <= s.NDGS; ++k) {
    const int w = s.IXDG(k);
    if (w != 1) s.LDG(w - 1) = ldg::NEXT_TO_DIFFRACTING;
    s.LDG(w) = ldg::DIFFRACTING;
    if (w != NX + 1) s.LDG(w + 1) = ldg::NEXT_TO_DIFFRACTING;
  }
  for (int k = 1; k <= s.NNDG; ++k) {
    const int w = s.IXNDG(k);
    s.LDG(w) = ldg::NON_DIFFRACTING;
    // Tip positions on one wall are measured from the same contour value.
    for (int t = 1; t <= s.NTIP; ++t)
      if (s.IXDB(t) == w && s.YDB(t) <= s.YNDG(k)) stop(m, Msg::GroinAtBreakwater);
  }
}

BypassResult BYPASS(Model& m, int I, float YL, float YR, float PERM) {
  const A2Cfg& c = m.cfg;
  A2Other& o = m.oth;
  const A2Spd& s = m.spd;
  const int NX = c.NX;
  const int last_wall = NX + 1;
  const float quarter_pi = c.PI / 4.0f;
  const float half_pi = c.PI / 2.0f;

  // The shoreline angle at the groin wall, limited in place.
  o.ZSC(I) = std::clamp(o.ZSC(I), -quarter_pi, quarter_pi);
  float alpha = o.ZBTOT(I) - o.ZSC(I);
  const float DB = 1.27f * o.HBTOT(I) / c.GAMMA;  // depth of active transport

  BypassResult r;
  if (alpha == 0.0f) {
    r.factor = PERM;
    return r;
  }

  // Height difference along the up-drift side and the depth at the tip.
  float DH = 0.0f, DG = 0.0f;
  const float level = water_level_of_step(m);
  if (alpha > 0.0f) {
    if (I != first_wall) DH = 2.0f * (o.HBTOT(I) - o.HBTOT(I - 1));
    DG = c.APROF * std::pow(YL, 0.667f) + level;
  } else {
    if (I != last_wall) DH = 2.0f * (o.HBTOT(I + 1) - o.HBTOT(I));
    DG = c.APROF * std::pow(YR, 0.667f) + level;
  }

  r.BYP = DB <= 0.01f ? 0.0f : 1.0f - DG / DB;
  if (DB < DG) r.BYP = 0.0f;
  if (r.BYP > 1.0f) r.BYP = 1.0f;
  r.factor = PERM - PERM * r.BYP + r.BYP;

  // An inlet next to the groin on its up-drift side takes all the sand.
  if ((alpha > 0.0f && I > 2 && s.LINL(I - 1) == 1) || (alpha < 0.0f && I < NX && s.LINL(I) == 1)) {
    r.BYP = 0.0f;
    r.factor = 0.0f;
  }

  alpha = std::clamp(alpha, -half_pi, half_pi);
  const float DXX = 2.0f * (I > NX ? c.DX(I - 1) : c.DX(I));
  r.QN = o.HBTOT(I) * o.HBTOT(I) * o.CGTOT(I) *
         (c.KAP1N(I) * std::sin(2.0f * alpha) - (c.KAP2N(I) / DXX) * DH * std::cos(alpha));
  return r;
}

void groin_bypassing(Model& m) {
  A2Spd& s = m.spd;
  for (int k = 1; k <= s.NGR; ++k) {
    const int w = s.IXGR(k);
    const SeawardLengths len = seaward_lengths(m, k);
    update_groin_state(m, k, std::max(len.YL, len.YR));
    const int code = s.LDG(w);
    if (code != ldg::DIFFRACTING && code != ldg::NON_DIFFRACTING && code != ldg::INACTIVE) continue;
    const BypassResult r = BYPASS(m, w, len.YL, len.YR, s.PERM(k));
    s.QNX(k) = r.QN;
    s.PBG(k) = r.factor;
    if (code == ldg::INACTIVE) {
      s.QNX(k) = 1.0f;
      s.PBG(k) = 1.0f;
    }
    if (s.IGRTYP(k) != igrtyp::NONE) breakwater_end_groin(m, k, r);
  }
}

}  // namespace shoalix
