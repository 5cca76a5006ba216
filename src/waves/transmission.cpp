#include "waves/transmission.hpp"

#include <algorithm>
#include <cmath>

#include "model/model.hpp"
#include "structures/breakwater_states.hpp"
#include "waves/snell.hpp"

namespace shoalix {

namespace {

constexpr float G = 9.806f;
constexpr float PI = 3.141593f;

// Method 2: the crest-width formula, narrow and wide crests blended.
float crest_width_kt(const BreakwaterSection& b, float r, float bw, float Hi, float L0) {
  const float xi = b.SSDB / std::sqrt(Hi / L0);
  const float K1 = -0.4f * r + 0.64f * std::pow(bw, -0.31f) * (1.0f - std::exp(-0.5f * xi));
  const float K2 = -0.35f * r + 0.51f * std::pow(bw, -0.65f) * (1.0f - std::exp(-0.41f * xi));
  float kt;
  if (bw < 8.0f) {
    kt = K1;
  } else if (bw > 12.0f) {
    kt = K2;
  } else {
    const float w = (bw - 8.0f) * 0.25f;
    kt = (1.0f - w) * K1 + w * K2;
  }
  return std::max(std::min(kt, 0.8f), 0.075f);
}

// Method 1: submerged breakwaters.
void submerged_kt(const BreakwaterSection& b, float Rc, float Hi, float Lw, Transmission& t) {
  const float A = std::fabs(b.BDB * Rc) / (Lw * b.D50DB);
  const float B = std::fabs(Rc * Hi) / (b.BDB * b.D50DB);
  t.KT = 1.0f - (std::exp(-0.65f * std::fabs(Rc / Hi) - 1.09f * Hi / b.BDB) + 0.047f * A -
                 0.067f * B);
  if (t.KT > 1.5f) {
    t.KT = 1.5f;
    t.above = true;
  }
  if (t.KT < 0.0f) {
    t.KT = 0.0f;
    t.below = true;
  }
  const float As = b.BDB * Rc / (Lw * b.D50DB);
  const float Bs = Rc * Hi / (b.BDB * b.D50DB);
  if (As < 0.0f || Bs < 0.0f) ++t.outside_range;
  if (As > 7.08f || Bs > 2.14f) ++t.outside_range;
}

// Any other method: a rubble mound, flow through and over the structure.
void rubble_mound_kt(const BreakwaterSection& b, float Rc, float r, float Hi, float L0,
                     Transmission& t) {
  const float X1 = std::pow(Hi / b.D50DB, 0.982f) * std::exp(0.433f + 2.35f * b.ADB / (L0 * b.HDB));
  const float X2 = std::exp(0.465f + 12.7f * Rc / std::sqrt(Hi * L0) -
                            17.4f / (b.ADB / (b.HDB * b.D50DB)) + 0.00118f / (Hi / L0));
  const float X3 = std::exp(-0.646f + 0.631f * r + 0.00137f * b.ADB / (b.D50DB * b.D50DB));
  float Kth = 1.0f / (1.0f + X1);
  float Kov;
  if (r < 0.0f) {
    Kov = 1.0f / (1.0f + X3);
    Kth = 0.1f;
  } else if (r <= 2.0f) {
    Kov = 1.0f / (1.0f + X2);
  } else {
    Kov = 0.0f;
  }
  t.KT = std::sqrt(Kov * Kov + Kth * Kth);
  if (t.KT > 1.5f) {
    t.KT = 1.5f;
    t.above = true;
  }
}

// The window of breakwater ib: the next window after `after` whose
// coefficient is neither 1 (open water) nor -1 (a groin); 0 when none.
int breakwater_window(const A2Spd& s, int after) {
  for (int w = after + 1; w <= s.NWIN; ++w)
    if (s.TRANDB(w) != 1.0f && s.TRANDB(w) != -1.0f) return w;
  return 0;
}

}  // namespace

Transmission TRANSMISSION(const BreakwaterSection& b, float water_level, const ReferenceWave& w) {
  Transmission t;
  const float d = b.depth + water_level;
  // The water level below the breakwater's foot: it stands dry, no wave
  // reaches it and none passes it. Its crest is then above the water too,
  // which the submerged-breakwater formula cannot take.
  if (!(d > 0.0f)) {
    if (b.method == ktmetdb::SUBMERGED) t.emerged = true;
    return t;
  }
  const float L0 = G * w.T * w.T / (2.0f * PI);
  const SnellResult at = SNELL(w.k, w.H, w.theta, w.Cg, w.phi, d, w.OMEGA, w.AKDEEP);
  const float Hi = at.H2;
  const float Lw = 2.0f * PI / at.K2;
  const float Rc = b.HDB - d;
  const float r = Rc / Hi;
  const float bw = b.BDB / Hi;
  if (b.method == ktmetdb::CREST_WIDTH) {
    t.KT = crest_width_kt(b, r, bw, Hi, L0);
  } else if (b.method == ktmetdb::SUBMERGED) {
    if (Rc >= 0.0f) {
      t.emerged = true;
      return t;
    }
    submerged_kt(b, Rc, Hi, Lw, t);
  } else {
    rubble_mound_kt(b, Rc, r, Hi, L0, t);
  }
  if (t.KT == 1.0f) t.KT = 0.99f;
  return t;
}

void breakwater_transmission(Model& m) {
  A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  const A2Xrw& x = m.xrw;
  const A2Other& o = m.oth;
  ++d.NKTSTEP;
  d.KTUPDATE = d.NEWWAVE == 1 || d.NEWWL == 1 ? 1 : 0;
  int w = 0;
  for (int ib = 1; ib <= s.NDB; ++ib) {
    w = breakwater_window(s, w);
    if (w == 0) break;
    if (d.KTUPDATE == 1) {
      // The wave of the stations at the breakwater's centre, and the
      // orientation of the offshore contour there: on the wall half-way
      // between its tips, or the mean of the two walls beside the middle
      // when it falls in a cell (a coast and its mirror image then take the
      // same wave).
      const int cc = std::max(s.IXDBCC(ib), 1);
      const TipWalls tips = breakwater_tip_walls(s, ib);
      const int hi = std::max((tips.first + tips.end + 1) / 2, 1);
      const float period = 0.5f * (x.TRF(cc) + x.TRF(hi));
      const float height = 0.5f * (x.HRF(cc) + x.HRF(hi));
      const float angle = 0.5f * (x.ZRF(cc) + x.ZRF(hi));
      const float contour = 0.5f * (o.ZOC(cc) + o.ZOC(hi));
      const float omega = 2.0f * m.cfg.PI / period;
      const float cg0 = m.cfg.GRAV / (2.0f * omega);
      d.DBKRF(ib) = m.cfg.PI / (cg0 * period);
      d.DBCGRF(ib) = cg0;
      BreakwaterSection b{s.KTMETDB(ib), d.AVGDDB(ib), s.HDB(ib), s.BDB(ib),
                          s.SSDB(ib),    s.D50DB(ib),  d.ADB(ib)};
      ReferenceWave rw{d.DBKRF(ib), height,    angle,     d.DBCGRF(ib), contour,
                       period,      omega,     omega * omega / m.cfg.GRAV};
      const Transmission t = TRANSMISSION(b, water_level_of_step(m), rw);
      if (t.emerged) stop(m, Msg::CrestNotSubmerged);
      if (d.NEWWL == 1) {
        if (t.above) report(m, Msg::KtAboveLimit);
        if (t.below) report(m, Msg::KtBelowZero);
        for (int k = 0; k < t.outside_range; ++k) report(m, Msg::KtInputRange);
      }
      s.TRANDB(w) = t.KT;
      if (d.KTFIRST == 1) {
        d.DBKTMIN(ib) = 2.0f;
        d.DBKTMAX(ib) = 0.0f;
      }
      d.DBKTMAX(ib) = std::max(d.DBKTMAX(ib), t.KT);
      d.DBKTMIN(ib) = std::min(d.DBKTMIN(ib), t.KT);
    }
    d.SUMKTDB(ib) += s.TRANDB(w);
  }
  if (d.KTUPDATE == 1) d.KTFIRST = 0;
}

void finish_transmission_statistics(Model& m) {
  A2Dif& d = m.dif;
  for (int ib = 1; ib <= m.spd.NDB; ++ib)
    d.AVGKTDB(ib) = d.NKTSTEP > 0 ? d.SUMKTDB(ib) / static_cast<float>(d.NKTSTEP) : 0.0f;
}

}  // namespace shoalix
