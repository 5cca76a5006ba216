#include "waves/diffraction.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/libm_kernels.hpp"
#include "model/model.hpp"
#include "waves/breaking_field.hpp"
#include "waves/dispersion_poly.hpp"
#include "waves/snell.hpp"
#include "waves/sparam.hpp"
#include "waves/wave_input.hpp"
#include "waves/wave_kernels.hpp"
#include "waves/window.hpp"

namespace shoalix {

// The scratch of the window walk, sized for the walls of the run at set-up;
// nothing in it is carried from one window to the next.
struct WalkWorkspace {
  explicit WalkWorkspace(int nw)
      : K{Array1<float>(nw), Array1<float>(nw)},
        RDY{Array1<float>(nw), Array1<float>(nw)},
        REG(nw), ZGEOM(nw), kind(nw), lwall(nw), lx(nw), lyd(nw), lkd(nw), lkdp(nw), ly(nw),
        la(nw), kd(nw), ylast(nw), vlast(nw), ok(nw), gwall(nw),
        gang{Array1<float>(nw), Array1<float>(nw)}, gx{Array1<float>(nw), Array1<float>(nw)} {}
  // Per model wall 1..NX+1, for the two sides of the window in hand (0 its
  // left tip, 1 its right tip): the side's diffraction coefficient (0 where
  // its waves do not reach), and the weight that falls from 1 to 0 as the
  // shoreline nears the side's tip line.
  Array1<float> K[2], RDY[2];
  // Per model wall: the shadow region (0 lit, 1 the left tip's shadow, 2
  // the right tip's, 12 both) and the geometric angle from the shading tip
  // to the breaking point, radians (-99 lit).
  Array1<int> REG;
  Array1<float> ZGEOM;
  // Per view wall of the side in hand: its kind (WallKind).
  Array1<int> kind;
  // The walls still iterating (entries 1..count): the view wall, its
  // distance along the shore from the tip (m), the tip's offshore distance
  // from the shoreline there (m), the coefficient and the last one, the
  // distance to the breaker line (m), and the arctangent's argument and
  // result.
  Array1<int> lwall;
  Array1<float> lx, lyd, lkd, lkdp, ly, la;
  // Per view wall: the iterated coefficient, the last distance to the
  // breaker line (m) and angle into the lit zone (radians), 1 where the
  // iteration converged.
  Array1<float> kd, ylast, vlast;
  Array1<int> ok;
  // The walls where the window brings waves (entries 1..count), with per
  // side their view distance from the tip (m) and the tangent, then the
  // angle, from the tip to their breaking point.
  Array1<int> gwall;
  Array1<float> gang[2], gx[2];
};

namespace {

constexpr int RIGHT_END = -2;
constexpr float HALF_PI = 1.5707964f;
constexpr int MAX_PASSES = 75;              // the coefficient iteration gives up at this pass
constexpr float kHalfEnergy = 0.70710678f;  // the height of half the energy
constexpr float kNormalAtTip = 1.0e-5f;     // rad: smaller tip angles are normal incidence

// A groin wall: a diffracting groin, active or at the shoreline (the grid
// ends are none).
bool groin_wall(const A2Spd& s, int i) {
  return i >= 1 && (s.LDG(i) == ldg::DIFFRACTING || s.LDG(i) == ldg::INACTIVE);
}

// The coefficient of window t; 1 (open water) beyond the list.
float window_coefficient(const A2Spd& s, int t) {
  return t >= 1 && t <= s.NWIN ? s.TRANDB(t) : 1.0f;
}

// Tip t stands between a breakwater that transmits everything (a
// coefficient of 1 or more, given or computed) and open water or another
// such breakwater, not on a groin: the waves pass it as if no breakwater
// were there.
bool transparent_tip(const A2Spd& s, const A2Dif& d, int t) {
  if (t <= 1 || t > s.NWIN) return false;
  const int c = s.IXTP(t);
  return c >= 1 && !groin_wall(s, c) && s.TRANDB(t - 1) >= 1.0f && s.TRANDB(t) >= 1.0f &&
         (d.WINDB(t - 1) > 0 || d.WINDB(t) > 0);
}

// Window w continues window w-1: two partly transmitting windows of equal
// coefficient on either side of a tip both share (a breakwater cut into
// segments on one wall), the tip not buried; or the tip between them is
// transparent.
bool joined_to_previous(const A2Spd& s, const A2Dif& d, int w) {
  if (w <= 1 || w > s.NWIN) return false;
  if (transparent_tip(s, d, w)) return true;
  const float kt = s.TRANDB(w);
  const int c = s.IXTP(w);
  return partly_transmitting(kt) && s.TRANDB(w - 1) == kt && c >= 1 && d.LAS(c) == 1 &&
         s.IBURYTP(w) != 1;
}

// Window w lies inside the window before it: its first tip is buried, and
// the nearest window before it whose first tip stands is open, so that
// window's second side passes over the buried tips (standing_tip) and covers
// window w's walls up to the next standing tip. Window w would only repeat
// the waves of that tip (a coast and its mirror image would differ by it).
bool inside_window_before(const A2Spd& s, int w) {
  if (w <= 1 || w > s.NWIN || s.IBURYTP(w) != 1) return false;
  int v = w - 1;
  while (v > 1 && s.IBURYTP(v) == 1) --v;
  return s.IBURYTP(v) != 1 && s.TRANDB(v) >= kWindowOpen;
}

// Tip p, or the first one after it that is not buried (the last tip at
// most).
int standing_tip(const A2Spd& s, int p) {
  while (p < s.NTP && s.IBURYTP(p) == 1) ++p;
  return p;
}

// The shoreline at wall Z (the cells beside it, or the end cell).
float shore_at_wall(const Model& m, int Z) {
  const int nx = m.cfg.NX;
  if (Z <= 1) return static_cast<float>(m.oth.Y(1));
  if (Z >= nx + 1) return static_cast<float>(m.oth.Y(nx));
  return static_cast<float>((m.oth.Y(Z - 1) + m.oth.Y(Z)) / 2.0);
}

// The undiffracted breaking height at wall i, m.
float undiffracted_height(const Model& m, int i) {
  return inside_inlet(m.spd, i) ? 0.0f : m.oth.HBR(i);
}

// Signed alongshore distance from wall a to wall b, m.
float distance(const A2Dif& d, int a, int b) { return static_cast<float>(d.XW(b) - d.XW(a)); }

// The burial state and the wave at every tip of the step.
void tip_waves(Model& m) {
  const A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  const A2Xrw& x = m.xrw;
  const A2Other& o = m.oth;
  d.NOSTRUCT = 1;
  for (int t = 1; t <= s.NTP; ++t)
    if (s.IXTP(t) >= 1 && s.IBURYTP(t) != 1) d.NOSTRUCT = 0;
  if (d.NOSTRUCT == 1) return;
  for (int t = 1; t <= s.NTP; ++t) {
    const int c = s.IXTP(t);
    if (c < 1) continue;
    if (t > 1 && s.IXTP(t - 1) == c && s.DTP(t - 1) == s.DTP(t)) {
      // The same wall and depth as the tip before: the same wave.
      d.TIPK(t) = d.TIPK(t - 1);
      d.TIPH(t) = d.TIPH(t - 1);
      d.TIPZ(t) = d.TIPZ(t - 1);
      d.TIPCG(t) = d.TIPCG(t - 1);
    } else {
      const float h = s.DTP(t);
      // The offshore wave of the tip's wall, that of the stations serving
      // it: none when it heads out to sea.
      const float omega = 2.0f * m.cfg.PI / x.TRF(c);
      const float akdeep = omega * omega / m.cfg.GRAV;
      const float cg0 = m.cfg.GRAV / (2.0f * omega);
      const bool out_to_sea = heads_out_to_sea(m, c);
      const float h0 = out_to_sea ? 0.0f : x.HRF(c);
      const float theta0 = out_to_sea ? 0.0f : x.ZOFFW(c) * m.cfg.PI / 180.0f;
      // From deep water to a tip beyond the reference depth, else from the
      // reference point.
      const SnellResult w =
          h > x.DRF(c) ? SNELL(akdeep, h0, theta0, cg0, o.ZOC(c), h, omega, akdeep)
                       : SNELL(x.KRF(c), h0, out_to_sea ? 0.0f : x.ZRF(c), x.CGRF(c), o.ZOC(c), h,
                               omega, akdeep);
      // A wave within rounding of normal incidence at the tip is normal:
      // the rules of a tip decide by the sign of its angle, and rounding
      // must not decide differently for a coast and its mirror image.
      const float theta = std::fabs(w.THETA2) < kNormalAtTip ? 0.0f : w.THETA2;
      d.TIPK(t) = w.K2;
      d.TIPH(t) = w.H2;
      d.TIPZ(t) = theta;
      d.TIPCG(t) = w.CG2;
      d.ZTIP(c) = theta;
    }
    d.LTP(t) = 2.0f * m.cfg.PI / d.TIPK(t);
  }
  // The angle at a groin wall is that of the groin's own tips (the sides of
  // its closed window), whichever order the list holds them in beside a
  // breakwater tip on the same wall that stops short of the groin or beyond it.
  for (int t = 1; t <= s.NTP; ++t)
    if (s.IXTP(t) >= 1 && (window_coefficient(s, t - 1) < 0.0f || window_coefficient(s, t) < 0.0f))
      d.ZTIP(s.IXTP(t)) = d.TIPZ(t);
}


// A window side seen from its tip: view walls, cells, distances and angles
// in coordinates where the window lies on the +x side of the tip. The left
// tip of a window sees the model's own coordinates; the right tip sees the
// coast reflected (wall z is the model's wall NX+2-z, cell j its cell
// NX+1-j, distances and angles change sign). One routine then serves both
// tips, and a coast and its mirror image run the same instructions on
// mirrored data.
struct View {
  int sign = 1;  // +1: the model's coordinates; -1: reflected
  int nx = 0;
  // Model wall of view wall z (and view wall of model wall z: the
  // reflection is its own inverse).
  int wall(int z) const { return sign > 0 ? z : nx + 2 - z; }
  // Model cell of view cell j (between view walls j and j+1).
  int cell(int j) const { return sign > 0 ? j : nx + 1 - j; }
  float angle(float a) const { return sign > 0 ? a : -a; }
};

// What one window of the pass holds. Partly transmitting windows of equal
// coefficient joined at a shared tip (a breakwater cut into segments) and
// the windows of a breakwater that transmits everything are taken as one:
// windows t..t2.
struct WindowPass {
  int t = 0;            // window number (of the first window of a joined run)
  int t2 = 0;           // the last window of the run (t for a single window)
  // The standing tips of the two sides: the first tip t, and the tip after
  // the run, t2+1, or the next one that stands where buried tips follow
  // (the window then reaches over the buried structure).
  int tip1 = 0, tip2 = 0;
  float ktw = 0.0f;     // window coefficient
  int i1 = 1, i2 = 1;   // walls the window covers
  int before() const { return tip1 - 1; }  // the window beside the first tip
  int after() const { return tip2; }       // the window beside the second tip
};

// One side of a window: its tip and what the diffraction around it needs.
struct Side {
  int s = 0;            // 0: the window's left tip; 1: its right tip
  View view;            // coordinates in which the window lies on the tip's +x side
  int p = 1;            // tip
  int c = 0;            // the tip's wall (-1, -2 the grid ends)
  float theta = 0.0f;   // wave angle at the tip, radians (model coordinates)
  float k = 0.0f;       // wave number at the tip, 1/m
  float d = 0.0f;       // depth at the tip, m
  float H = 0.0f;       // wave height at the tip, m
  float smax = 1.0f, smaxw = 1.0f;
  float gtip = 0.0f;
  int neighbour = 0;    // the window beside the tip, away from this window
  int outward = -1;     // the step from the tip to the next tip away from this window
  float ktn = 0.0f;     // coefficient of that window, as the tip's state makes it
  int F = 0;            // 1 when this window is more open than its neighbour
  bool shades = false;  // the tip casts a shadow into the window (set by side_field)
};

// The kind of a view wall for the side in hand (WalkWorkspace::kind).
enum WallKind : int {
  kDark = 0,     // the tip's waves do not reach it
  kOne = 1,      // reached undiffracted
  kZero = 2,     // inside an inlet: no waves break there
  kComputed = 3  // its coefficient comes from the iteration
};

// Signed distance along the shore from model wall a to model wall b, in the
// side's view.
float view_distance(const Side& sd, const A2Dif& d, int a, int b) {
  return sd.view.sign > 0 ? distance(d, a, b) : distance(d, b, a);
}

// The angle from a tip to a point at view distance x along the shore and
// y offshore of it, from its tangent t = atan(x / y) in view coordinates:
// a point behind the tip (x < 0) lies at most at -pi/2, a point on the
// window side seaward of the tip line (y < 0) beyond pi/2.
float view_angle(float t, float x) {
  if (t < 0.0f && x > 0.0f) return HALF_PI - t;
  if (t > 0.0f && x < 0.0f) return -HALF_PI;
  return t;
}

// The coefficient iteration of the walls of list entries 1..count (view
// walls in w.lwall, distances along the shore w.lx, offshore distances of
// the tip from the shoreline w.lyd): every wall iterated with the breaker
// line it moves, side by side, the arctangent and the exponential of each
// pass through the array kernels; a wall leaves the list once it has
// converged. Results per view wall: w.kd, w.ylast, w.vlast, w.ok.
void iterate_walls(const Model& m, WalkWorkspace& w, const Side& sd, int count, float Htip,
                   float R, bool at_groin) {
  const float gamma = m.cfg.GAMMA;
  const float d = sd.d, th = sd.view.angle(sd.theta);
  for (int j = 1; j <= count; ++j) {
    w.lkd(j) = 1.0f;
    w.lkdp(j) = 1.0f;
    w.ok(w.lwall(j)) = 0;
  }
  for (int n = 1; count > 0 && n < MAX_PASSES; ++n) {
    for (int j = 1; j <= count; ++j) {
      float y = w.lyd(j) * (1.0f - w.lkd(j) * Htip / gamma / d);
      if (std::fabs(y) < 0.01f) y = 0.01f;
      w.ly(j) = y;
      w.la(j) = w.lx(j) / y;
    }
    atan_each(&w.la(1), count, &w.la(1));
    // la: the angle into the lit zone V, then 2 R V and its exponential.
    for (int j = 1; j <= count; ++j) {
      const float V = std::min(view_angle(w.la(j), w.lx(j)) - th, 6.0f);
      w.vlast(w.lwall(j)) = V;
      w.la(j) = 2.0f * R * V;
    }
    exp_each(&w.la(1), count, &w.la(1));
    int kept = 0;
    for (int j = 1; j <= count; ++j) {
      float KD = kd_of_exponential(w.la(j));
      if (at_groin) KD = kd_at_groin(KD, sd.gtip, sd.ktn);
      const int z = w.lwall(j);
      w.kd(z) = KD;
      if (std::fabs(w.lkdp(j) - KD) * Htip <= 0.025f) {
        w.ylast(z) = w.ly(j);
        w.ok(z) = 1;
        continue;
      }
      // Relaxed toward the new value, more strongly as the passes go on.
      float kd = w.lkd(j);
      if (n <= 4) kd = KD;
      else if (n <= 9) kd = (3.0f * kd + KD) / 4.0f;
      else {
        const float f = static_cast<float>(std::min(n, 70) / 10 + 3);
        kd = (f * kd + KD) / (f + 1.0f);
      }
      // The wall stays in the list, moved up over those that left it.
      ++kept;
      w.lwall(kept) = z;
      w.lx(kept) = w.lx(j);
      w.lyd(kept) = w.lyd(j);
      w.lkd(kept) = kd;
      w.lkdp(kept) = KD;
    }
    count = kept;
  }
}

// A neighbouring structure close by beyond the tip changes the coefficient:
// raised toward 1 where it reflects waves in, lowered where it shelters.
// V and y are the angle into the lit zone and the distance to the breaker
// line of the wall's last pass.
float near_structure(const Model& m, const Side& sd, float kd, float V, float y) {
  const A2Spd& s = m.spd;
  const A2Dif& d = m.dif;
  const int p = sd.p;
  const int next = p + sd.outward;
  if (next < 1 || next > s.NTP) return kd;
  // The far tip of the neighbouring structure (of all its segments).
  int far = next;
  if (sd.outward < 0) {
    while (joined_to_previous(s, d, far)) --far;
  } else {
    while (far < s.NTP && joined_to_previous(s, d, far)) ++far;
  }
  const int cn = s.IXTP(far);
  if (cn < 1 || d.LAS(cn) == 1) return kd;
  const float th = sd.view.angle(sd.theta);
  const float sgeo = std::tan(-th) + std::tan(th + V);
  const float dist = view_distance(sd, d, cn, sd.c);
  const float G = dist > 0.0f ? dist : 0.0f;
  float r = G > 0.0f ? sgeo * y / G : 0.0f;
  r = std::max(-1.0f, std::min(1.0f, r));
  if (r > 0.0f) {
    const float f = std::pow(r, 0.33f) - 2.0f * r + 1.0f;
    kd = std::max(kd, std::sqrt(std::max(0.0f, 1.0f - f * f * (1.0f - kd * kd))));
  } else if (r < 0.0f) {
    const float f = 2.0f * r + std::pow(-r, 0.33f) + 1.0f;
    if (f < 1.0f) kd *= f;
  }
  return kd;
}

// The coefficient field of one side of the window, w.K[sd.s] on the
// window's walls (0 where the tip's waves do not reach), with the near-tip
// weights w.RDY[sd.s]. The walls are marked in one pass outward from the
// tip each way (lit or dark, computed or reached undiffracted); the walls
// whose coefficient the tip computes are iterated together; the near-tip
// and near-structure corrections follow. A side less open than its
// neighbour takes the complement of the coefficients the neighbour stored
// at their common tip; a side more open stores its own there. False when
// the iteration did not converge (reported, KDERROR raised).
bool side_field(Model& m, WalkWorkspace& w, const WindowPass& win, Side& sd) {
  const A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  const A2Other& o = m.oth;
  const View& v = sd.view;
  const int nx = m.cfg.NX;
  Array1<float>& K = w.K[sd.s];
  Array1<float>& rdy = w.RDY[sd.s];
  for (int i = win.i1; i <= win.i2; ++i) {
    K(i) = 0.0f;
    rdy(i) = 1.0f;
  }
  sd.shades = false;
  // A grid end sheds no shadow: the whole window is lit from it.
  if (sd.c < 1) {
    for (int i = win.i1; i <= win.i2; ++i) K(i) = 1.0f;
    return true;
  }

  // The window's walls in view coordinates: lo..hi, the tip c, the other
  // tip far (a grid end stands for the end wall).
  const int c = v.wall(sd.c);
  const int lo = v.wall(sd.s == 0 ? win.i1 : win.i2), hi = v.wall(sd.s == 0 ? win.i2 : win.i1);
  int other = s.IXTP(sd.s == 0 ? win.tip2 : win.tip1);
  if (other == RIGHT_END) other = nx + 1;
  const int far = v.wall(std::max(other, 1));
  const float th = v.angle(sd.theta);
  const bool groin_tip = groin_wall(s, sd.c);
  const bool groin_beside = window_coefficient(s, sd.neighbour) < 0.0f;
  auto tombolo = [&](int j) {
    const int cell = v.cell(j);
    return cell >= 1 && cell <= nx && s.LDB(cell) == ldb::TOMBOLO;
  };

  // A breakwater whose end cell behind the tip touches the shoreline,
  // under waves heading into its lee: no wave turns around the tip. The
  // window's walls from the tip on are lit, the lee behind it gets nothing
  // from this window (its waves come through the breakwater).
  const int b = c >= 2 ? v.cell(c - 1) : 0;
  // The start wall of the marking: the tip's wall, the wall after it on the
  // window side at a groin, and never a grid-end wall.
  int S = c;
  if (c == 1) S = 2;
  else if (c == nx + 1) S = nx;
  else if (groin_tip) S = c + 1;
  const bool attached = b >= 1 && b <= nx &&
                        (s.LDB(b) == ldb::SEAWARD || s.LDB(b) == ldb::TOMBOLO) &&
                        o.DBY(b) - o.Y(b) < 0.02 && th <= 0.0f;
  if (attached) {
    for (int z = lo; z <= hi; ++z) w.kind(z) = z >= c ? kOne : kDark;
  } else {
    sd.shades = true;
    // A groin tip beside the groin's own (zero-width) window, under waves
    // heading away from the window: no shadow from it on the window's walls
    // before the other tip.
    const bool groin_lee = groin_tip && groin_beside && th > -180.0f && th <= 0.0f;
    // Lit wall z: its kind, and whether the sweep goes dark after it (a
    // groin wall ends the sweep after itself).
    auto mark = [&](int z, bool toward_window) {
      const int i = v.wall(z);
      const bool undiffracted = groin_lee && ((toward_window && z < far) || z == S);
      if (inside_inlet(s, i)) {
        w.kind(z) = kZero;
        return false;
      }
      const bool groin = groin_wall(s, i);
      if (groin && z == c && groin_beside) {
        w.kind(z) = kOne;
        return true;
      }
      w.kind(z) = undiffracted ? kOne : kComputed;
      return groin;
    };
    // Outward toward the window and beyond the other tip; a tombolo crossed
    // beyond the other tip darkens the rest.
    bool dark = false;
    for (int z = S; z <= hi; ++z) {
      if (!dark && z != S && z >= far && tombolo(z - 1)) dark = true;
      if (dark) w.kind(z) = kDark;
      else dark = mark(z, true);
    }
    // Outward behind the tip; the start wall was marked above, and a groin
    // there ends this sweep before it begins. A tombolo crossed behind the
    // tip darkens the rest.
    dark = S <= hi ? groin_wall(s, v.wall(S)) : false;
    for (int z = std::min(S - 1, hi); z >= lo; --z) {
      if (!dark && z <= c && tombolo(z)) dark = true;
      if (dark) w.kind(z) = kDark;
      else dark = mark(z, false);
    }
    if (S > hi)
      for (int z = hi + 1; z <= S - 1; ++z) w.kind(z) = kDark;
  }

  // A side less open than its neighbour computes nothing: its lit walls
  // take the complement of what the neighbour stored at the common tip.
  if (sd.F == 0) {
    for (int z = lo; z <= hi; ++z) {
      const int i = v.wall(z);
      const int k = w.kind(z);
      K(i) = k == kOne || k == kComputed ? kd_complement(d.KDMAT(sd.p, i)) : 0.0f;
    }
    return true;
  }

  // The computed walls, iterated together.
  const TipBreaking tb =
      tip_breaking(undiffracted_height(m, sd.c), m.cfg.GAMMA, sd.d, sd.smax, sd.smaxw);
  int count = 0;
  for (int z = lo; z <= hi; ++z) {
    if (w.kind(z) != kComputed) continue;
    const int i = v.wall(z);
    ++count;
    w.lwall(count) = z;
    w.lx(count) = view_distance(sd, d, sd.c, i);
    w.lyd(count) = s.YTP(sd.p) - shore_at_wall(m, i);
  }
  const bool at_groin = s.LDG(sd.c) == ldg::DIFFRACTING && groin_beside;
  if (count > 0) iterate_walls(m, w, sd, count, tb.Htip, tb.R, at_groin);

  const bool corrected = win.ktw == 1.0f && d.LAS(sd.c) != 1 && !groin_beside;
  const float half_wave = d.LTP(sd.p) / 2.0f;
  for (int z = lo; z <= hi; ++z) {
    const int i = v.wall(z);
    switch (w.kind(z)) {
      case kOne:
        K(i) = 1.0f;
        break;
      case kComputed: {
        if (w.ok(z) == 0) {
          report(m, Msg::KdNotConverged);
          d.KDERROR = 1;
          return false;
        }
        float kd = w.kd(z);
        // Close to the tip's own line the shoreline sees the undiffracted
        // wave (on the window side of the tip).
        if (z >= S) {
          const float dy = std::max(s.YTP(sd.p) - shore_at_wall(m, i), 0.0f);
          if (dy <= half_wave) {
            const float rho = dy / half_wave;
            rdy(i) = rho;
            kd = (1.0f - rho) + kd * rho;
          }
        }
        if (corrected && w.ylast(z) > 0.0f) kd = near_structure(m, sd, kd, w.vlast(z), w.ylast(z));
        K(i) = kd;
        break;
      }
      default:
        K(i) = 0.0f;
        break;
    }
  }
  for (int i = win.i1; i <= win.i2; ++i) d.KDMAT(sd.p, i) = K(i);
  return true;
}

// The shadow regions of the window's walls from the two sides' tips: REG
// (0 lit, 1 in the shadow of the left tip, 2 of the right tip, 12 of both)
// and ZGEOM, the geometric angle from the shading tip to the wall's
// breaking point (the mean of the two in both shadows; -99 where lit), for
// the walls where the window brings waves. A tip shades a wall when the
// angle to its breaking point, in the tip's view, is below the tip's wave
// angle.
void shadow_geometry(const Model& m, WalkWorkspace& w, const WindowPass& win, const Side (&sides)[2]) {
  const A2Spd& s = m.spd;
  const A2Dif& d = m.dif;
  const A2Other& o = m.oth;
  const float gamma = m.cfg.GAMMA;
  int n = 0;
  for (int i = win.i1; i <= win.i2; ++i)
    if (o.HB(i) > 0.01f) w.gwall(++n) = i;
  if (n == 0) return;
  for (const Side& sd : sides) {
    Array1<float>& ang = w.gang[sd.s];
    if (!sd.shades) continue;
    const float dt = sd.d > 0.0f ? sd.d : 0.0f;
    for (int j = 1; j <= n; ++j) {
      const int i = w.gwall(j);
      const float hb = o.HB(i);
      float y = (s.YTP(sd.p) - shore_at_wall(m, i)) * (dt > 0.0f ? 1.0f - hb / gamma / dt : 1.0f);
      if (std::fabs(y) < 0.01f) y = 0.01f;
      w.gx[sd.s](j) = view_distance(sd, d, sd.c, i);
      ang(j) = w.gx[sd.s](j) / y;
    }
    atan_each(&ang(1), n, &ang(1));
  }
  for (int j = 1; j <= n; ++j) {
    const int i = w.gwall(j);
    bool shade[2] = {false, false};
    float zg[2] = {0.0f, 0.0f};
    for (const Side& sd : sides) {
      if (!sd.shades) continue;
      const float a = view_angle(w.gang[sd.s](j), w.gx[sd.s](j));
      shade[sd.s] = a < sd.view.angle(sd.theta);
      zg[sd.s] = sd.view.angle(a);
    }
    w.REG(i) = (shade[0] ? 1 : 0) + (shade[1] ? 2 : 0);
    if (w.REG(i) == 3) w.REG(i) = 12;
    w.ZGEOM(i) = w.REG(i) == 1 ? zg[0] : w.REG(i) == 2 ? zg[1] : w.REG(i) == 12 ? (zg[1] + zg[0]) / 2.0f : -99.0f;
  }
}

// The window's breaking heights from the undiffracted ones: the product of
// the two sides' fields and the window's transmission; a groin bounding the
// window puts its wall in its lee when the waves at its tip head away from
// the window (at exactly normal incidence the wall is in neither lee: each
// of the two windows beside it gives half its energy).
void combine_sides(Model& m, WalkWorkspace& w, const WindowPass& win, const Side (&sides)[2]) {
  const A2Spd& s = m.spd;
  const A2Dif& d = m.dif;
  A2Other& o = m.oth;
  for (int i = win.i1; i <= win.i2; ++i) {
    o.HB(i) = w.K[0](i) * w.K[1](i) * o.HB(i);
    if (win.ktw <= 0.99f) o.HB(i) *= win.ktw;
  }
  const int bounds[2] = {win.i1, win.i2};
  for (int k = 0; k < 2; ++k) {
    const int i = bounds[k];
    if (k == 1 && i == win.i1) break;  // one wall bounds the window on both sides
    bool lee = false, normal = false;
    for (const Side& sd : sides) {
      if (bounds[sd.s] != i || sd.view.wall(i) == 1 || !groin_wall(s, i)) continue;
      const float zt = sd.view.angle(d.ZTIP(i));
      lee = lee || zt > 0.0f;
      normal = normal || zt == 0.0f;
    }
    if (lee) o.HB(i) = 0.0f;
    else if (normal) o.HB(i) *= kHalfEnergy;
  }
}

// ZBREAK: the diffracted waves of the window refracted to breaking over
// the local shoreline, from the tip they turn around (or the undiffracted
// wave where lit).
void ZBREAK(Model& m, WalkWorkspace& w, const WindowPass& win, const Side (&sides)[2]) {
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  const float gamma = m.cfg.GAMMA;
  for (int i = win.i1; i <= win.i2; ++i) {
    if (o.HB(i) <= 0.01f) {
      o.HB(i) = 0.0f;
      o.ZB(i) = 0.0f;
      continue;
    }
    float l = o.ZB(i), h = o.KBR(i);
    const int reg = w.REG(i);
    if (reg == 1 || reg == 2) {
      // In the shadow of one tip: from that tip's direction and wave number,
      // blended toward the undiffracted wave near its line, and at a
      // permeable groin by the share that passes through it.
      const Side& sd = sides[reg - 1];
      const float r = w.RDY[sd.s](i);
      w.ZGEOM(i) = w.ZGEOM(i) * r + o.ZB(i) * (1.0f - r);
      l = w.ZGEOM(i);
      h = sd.k * r + o.KBR(i) * (1.0f - r);
      if (window_coefficient(s, sd.neighbour) < 0.0f && sd.ktn < 0.0f) {
        const float P = std::pow(-sd.ktn, 0.2f);
        l = w.ZGEOM(i) * (1.0f - P) + o.ZB(i) * P;
        h = sd.k * (1.0f - P) + o.KBR(i) * P;
      }
    } else if (reg == 12) {
      l = w.ZGEOM(i);
      h = 0.5f * (sides[0].k + sides[1].k);
    }
    float mz = o.ZSC(i);
    if (mz >= 900.0f) mz -= 999.0f;
    const float db = o.HB(i) / gamma;
    // The deep-water wave number of the wall's own wave.
    const float om = 2.0f * m.cfg.PI / m.xrw.TRF(i);
    const float ak = om * om / m.cfg.GRAV;
    const float y = ak * db;
    const float kb = std::sqrt(ak * (y + 1.0f / dispersion_p(y)) / db);
    const bool held = s.LDG(i) == ldg::DIFFRACTING &&
                      ((i == win.i1 && reg == 1) || (i == win.i2 && reg == 2));
    if (!held && h <= kb) o.ZB(i) = std::asin(h * std::sin(l - mz) / kb) + mz;
  }
}

// The tip of side s of the window and what the diffraction around it needs.
Side side_of(const Model& m, const WindowPass& win, int side) {
  const A2Spd& s = m.spd;
  const A2Dif& d = m.dif;
  const A2Other& o = m.oth;
  Side sd;
  sd.s = side;
  sd.view = View{side == 0 ? 1 : -1, m.cfg.NX};
  sd.p = side == 0 ? win.tip1 : win.tip2;
  sd.neighbour = side == 0 ? win.before() : win.after();
  sd.outward = side == 0 ? -1 : 1;
  sd.c = s.IXTP(sd.p);
  sd.d = s.DTP(sd.p);
  if (sd.c >= 0) {
    sd.theta = d.TIPZ(sd.p);
    sd.H = d.TIPH(sd.p);
    sd.k = d.TIPK(sd.p);
    // The spreading of the wave of the tip's own wall.
    const SparamResult sp = SPARAM(sd.d, 2.0f * m.cfg.PI / m.xrw.TRF(std::max(sd.c, 1)));
    sd.smax = sp.SMAX;
    sd.smaxw = sp.SMAXW;
    sd.gtip = GTIP(m, sd.c, sd.H, sd.theta, s.YTP(sd.p));
  } else {
    sd.k = o.AKDEEP;
  }
  // The coefficient of the window beside the tip, as the tip's state makes
  // it: that of the window itself at a grid end; 1 beside a buried tip, a
  // groin under a breakwater or a buried breakwater; a diffracting groin's
  // own window counts as minus its permeability.
  sd.ktn = win.ktw;
  if (sd.c >= 1) {
    sd.ktn = sd.neighbour >= 1 && sd.neighbour <= s.NWIN ? s.TRANDB(sd.neighbour) : win.ktw;
    if (s.IBURYTP(sd.p) == 1 || s.LDG(sd.c) == ldg::UNDER_BREAKWATER ||
        (sd.c <= m.cfg.NX && s.LDB(sd.c) == ldb::BURIED))
      sd.ktn = 1.0f;
    if (s.LDG(sd.c) == ldg::DIFFRACTING && sd.ktn < 0.0f) {
      const int j = d.GROINAT(sd.c);
      sd.ktn = j > 0 ? -s.PERM(j) : sd.ktn;
    }
  }
  sd.F = win.ktw > sd.ktn ? 1 : 0;
  return sd;
}

// The waves a window starts from on its walls: the undiffracted breaking
// waves, none inside an inlet.
void undiffracted_waves(Model& m, int i1, int i2) {
  A2Other& o = m.oth;
  for (int i = i1; i <= i2; ++i) {
    o.HB(i) = undiffracted_height(m, i);
    o.ZB(i) = o.ZBR(i);
    o.CGB(i) = inside_inlet(m.spd, i) ? 0.0f : o.CGBR(i);
  }
}

// The walls a window covers: from the first groin wall at or below its
// left tip to the first at or above its right tip (the grid ends where
// none stands).
void window_range(const Model& m, WindowPass& win) {
  const A2Spd& s = m.spd;
  const int nx = m.cfg.NX;
  const int left = std::max(s.IXTP(win.tip1), 1);
  int right = s.IXTP(win.tip2);
  if (right == RIGHT_END) right = nx + 1;
  win.i1 = 1;
  for (int i = std::min(left, nx + 1); i >= 1; --i)
    if (groin_wall(s, i)) {
      win.i1 = i;
      break;
    }
  win.i2 = nx + 1;
  for (int i = std::max(right, 1); i <= nx + 1; ++i)
    if (groin_wall(s, i)) {
      win.i2 = i;
      break;
    }
}

}  // namespace

float kd_of_angle(float R, float V) {
  // tanh(R V) from one exponential; V <= 6 and R <= 3.3 (SMAX 10..100)
  // keep it finite.
  return kd_of_exponential(std::exp(2.0f * R * V));
}

float kd_of_exponential(float e2) {
  const float T = (e2 - 1.0f) / (e2 + 1.0f);
  return std::sqrt(0.5f * (1.0f + T));
}

float kd_complement(float kd) { return std::sqrt(std::max(0.0f, 1.0f - kd * kd)); }

TipBreaking tip_breaking(float HBc, float gamma, float d, float smax, float smaxw) {
  const float db = HBc / gamma;
  if (db >= d) return {15.0f / 9.3f, HBc * (0.9f * d / db)};
  return {smax / smaxw, HBc};
}

float kd_at_groin(float kd, float gtip, float ktn) {
  const float c = gtip - ktn * (1.0f - gtip);
  return std::sqrt(kd * kd * (1.0f - c) + c);
}

float GTIP(const Model& m, int c, float H, float theta, float ytp) {
  const A2Spd& s = m.spd;
  const A2Other& o = m.oth;
  const int nx = m.cfg.NX;
  if (c < 1 || c > nx + 1 || !(s.LDG(c) == ldg::DIFFRACTING || s.LDG(c) == ldg::INACTIVE))
    return 0.0f;
  const float Hc = 1.27f * H / m.cfg.GAMMA;
  auto Yf = [&](int i) { return static_cast<float>(o.Y(i)); };
  float yl = c <= 2 ? m.cfg.LGROINY : ytp - (Yf(c - 1) + 0.5f * (Yf(c - 1) - Yf(c - 2)));
  float yr = c > nx - 1 ? m.cfg.RGROINY : ytp - (Yf(c) + 0.5f * (Yf(c) - Yf(c + 1)));
  yl = std::max(yl, 0.0f);
  yr = std::max(yr, 0.0f);
  const float rel = theta - o.ZSC(c);
  const float level = water_level_of_step(m);
  float dG = 999.0f;
  if (rel > 0.0f) dG = m.cfg.APROF * std::pow(yl, 0.667f) + level;
  else if (rel < 0.0f) dG = m.cfg.APROF * std::pow(yr, 0.667f) + level;
  float g = Hc > 0.01f ? 1.0f - dG / Hc : 0.0f;
  if (dG > Hc) g = 0.0f;
  return std::min(g, 1.0f);
}

std::shared_ptr<WalkWorkspace> make_walk_workspace(int nx) {
  return std::make_shared<WalkWorkspace>(nx + 1);
}

bool diffract_windows(Model& m) {
  A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  WalkWorkspace& w = *m.walk;
  const int nw = m.cfg.NX + 1;

  tip_waves(m);
  // The windows open in this step (a computed transmission may close one).
  s.NWINOPEN = 0;
  for (int t = 1; t <= s.NWIN; ++t)
    if (s.TRANDB(t) >= kWindowOpen) ++s.NWINOPEN;

  // The pass order follows the coefficients, which a computed transmission
  // changes every step.
  if (s.KTVAR == 1) order_windows(s, d);
  // A breakwater cut into segments of equal transmission acts as one, and a
  // breakwater that transmits everything as none: the windows joined at
  // their shared tips are one window of the pass. A window inside the one
  // before it (its first tip buried) is no window of the pass either.
  auto taken_before = [&](int t) {
    return d.NOSTRUCT != 1 && (joined_to_previous(s, d, t) || inside_window_before(s, t));
  };
  int runs = 0;
  for (int t = 1; t <= s.NWIN; ++t)
    if (s.TRANDB(t) >= kWindowOpen && !taken_before(t)) ++runs;

  // Window by window in the pass order: the field of each side's tip, the
  // two combined, the window's waves broken over the local shoreline and
  // added to those of the windows before.
  int k = 0;
  for (int j = 1; j <= s.NWIN; ++j) {
    WindowPass win;
    win.t = d.IWIND(j);
    win.ktw = s.TRANDB(win.t);
    if (!(win.ktw >= kWindowOpen)) continue;  // closed window
    win.t2 = win.t;
    if (d.NOSTRUCT == 1) {
      // Every tip is buried: nothing sheds a shadow and the first open
      // window carries the undiffracted wave to every wall; the others,
      // each the same wave again, add nothing.
      ++k;
      win.i1 = 1;
      win.i2 = nw;
      undiffracted_waves(m, 1, nw);
      if (k > 1) m.oth.HB.fill(1, nw, 0.0f);
    } else {
      if (taken_before(win.t)) continue;  // taken with the window before
      // The run takes every window the pass leaves to the window before it,
      // joined or inside, in whatever order they follow: a window joined
      // beyond buried tips belongs to the run as one before them does.
      while (win.t2 < s.NWIN && taken_before(win.t2 + 1)) ++win.t2;
      win.tip1 = standing_tip(s, win.t);
      win.tip2 = standing_tip(s, win.t2 + 1);
      ++k;
      window_range(m, win);
      undiffracted_waves(m, win.i1, win.i2);
      Side sides[2] = {side_of(m, win, 0), side_of(m, win, 1)};
      for (Side& sd : sides)
        if (!side_field(m, w, win, sd)) return false;
      combine_sides(m, w, win, sides);
      shadow_geometry(m, w, win, sides);
      ZBREAK(m, w, win, sides);
    }
    HZSUM(m, k, runs, win.i1, win.i2);
    if (k == runs) finish_breaking_field(m);
  }
  return true;
}

}  // namespace shoalix
