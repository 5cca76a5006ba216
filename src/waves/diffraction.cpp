#include "waves/diffraction.hpp"

#include <algorithm>
#include <cmath>

#include "core/libm_kernels.hpp"
#include "model/model.hpp"
#include "waves/dispersion_poly.hpp"
#include "waves/snell.hpp"
#include "waves/sparam.hpp"
#include "waves/transform.hpp"
#include "waves/wave_input.hpp"
#include "waves/wave_kernels.hpp"
#include "waves/window.hpp"

namespace shoalix {

namespace {

constexpr int LEFT_END = -1;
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

// What one window holds from its first side to its second. Partly
// transmitting windows of equal coefficient joined at a shared tip (a
// breakwater cut into segments) are taken as one: windows t..t2.
struct WindowPass {
  int t = 0;            // window number (of the first window of a joined run)
  int t2 = 0;           // the last window of the run (t for a single window)
  // The standing tips of the two sides: the first tip t, and the tip after
  // the run, t2+1, or the next one that stands where buried tips follow
  // (the window then reaches over the buried structure).
  int tip1 = 0, tip2 = 0;
  float ktw = 0.0f;     // window coefficient
  int i1 = 1, i2 = 1;   // walls the window covers
  float theta1 = 0.0f;  // wave angle at the first tip, or -999 (no shadow from it)
  int W1 = 0;           // wall of the first tip (-1 the left grid end)
  float c1 = 0.0f;      // neighbour coefficient of the first side
  float k1 = 0.0f;      // wave number at the first tip
  float c2 = 0.0f;      // neighbour coefficient of the second side
  float k2 = 0.0f;      // wave number at the second tip
  // The first side takes the complement of what its more open neighbour
  // computed at their common tip (it computes no coefficients of its own).
  bool first_borrows = false;
  int before() const { return tip1 - 1; }  // the window beside the first tip
  int after() const { return tip2; }       // the window beside the second tip
};

// One side of a window: its tip and what KDGODA works with.
struct Side {
  int q = 1;            // side 1 (the window's left tip) or 2 (its right tip)
  int p = 1;            // tip
  int c = 0;            // the tip's wall (-1, -2 the grid ends)
  float theta = 0.0f;   // wave angle at the tip, radians (999 no shadow from it)
  float d = 0.0f;       // depth at the tip
  float H = 0.0f;       // wave height at the tip
  float smax = 1.0f, smaxw = 1.0f;
  float gtip = 0.0f;
  float ktn = 0.0f;     // coefficient of the neighbouring window on this side
  int F = 0;            // 1 when this window is more open than its neighbour
};

// Window w continues window w-1: two partly transmitting windows of equal
// coefficient on either side of a tip both share (a breakwater cut into
// segments on one wall), the tip not buried.
bool joined_to_previous(const A2Spd& s, const A2Dif& d, int w) {
  if (w <= 1 || w > s.NWIN) return false;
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

// Sum of the cell widths of cells a..b-1.
float width(const A2Dif& d, int a, int b) { return b > a ? distance(d, a, b) : 0.0f; }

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
}

// What the tip of one side of window `win` does to the walls of the window
// (KDGODA), in the stages the window walk (diffract_windows) calls: the
// set-up, the tips that cast no shadow, the coefficient iteration of all
// the walls the tip may shade, the two sweeps from the start wall with the
// rules of each wall, and the shadow geometry of the walls a sweep passed.
class Kdgoda {
 public:
  Kdgoda(Model& m, WindowPass& win, Side& side)
      : m_(m), s_(m.spd), d_(m.dif), o_(m.oth), win_(win), sd_(side), nx_(m.cfg.NX) {}

  // The tip's breaking height and spreading, the cleared coefficients of the
  // first side, and the window's range between the groin walls beyond its
  // tips (found on the first side, kept for the second).
  void set_up();
  // False when the tip casts no shadow and the side is done: the left grid
  // end, or a breakwater tip touching the shoreline with the waves turning
  // away from the lee; the right grid end sheds none but is swept. Sets the
  // start wall of the sweeps.
  bool casts_shadow();
  // The tip computes coefficients of its own (it is not a grid end and the
  // window is more open than its neighbour on this side).
  bool computes() const { return sd_.c >= 1 && sd_.F != 0; }
  // The coefficient iteration of every wall the sweeps may reach, the walls
  // side by side (the sweeps take the results in their order).
  void iterate_walls();
  // The sweeps from the start wall up to the window's right end and down to
  // its left end: each wall lit or dark, its coefficient stored or combined
  // with the first side's and the window's transmission.
  void sweep_up() { sweep(S_, win_.i2, 1, 1); }
  void sweep_down() { sweep(S_, win_.i1, -1, 2); }
  // The shadow regions (REG, ZGEOM) of the walls the last sweep combined.
  void finish_geometry();
  // The coefficient iteration of some wall did not converge (reported).
  bool failed() const { return error_; }
  // A window contributes only on its own walls.
  void clear_outside_window();

 private:
  int start_wall() const;
  void sweep(int from, int to, int step, int sweep_no);
  // Lit wall Z; returns true when the sweep goes dark after it.
  bool lit_wall(int Z, int sweep_no);
  bool iterate(int Z);
  void near_tip(int Z, int sweep_no);
  void near_structure(int Z, float V, float y);
  void store(int Z, float x, int sweep_no);
  void combine(int Z, float x, int sweep_no);
  void geometry(int Z, float x);
  float neighbour(int t) const { return t >= 1 && t <= s_.NWIN ? s_.TRANDB(t) : 1.0f; }

  Model& m_;
  A2Spd& s_;
  A2Dif& d_;
  A2Other& o_;
  WindowPass& win_;
  Side& sd_;
  const int nx_;
  float R_ = 1.0f;      // ratio of the spreading parameters
  bool attached_ = false;  // the second tip is an attached breakwater end (casts_shadow)
  float Htip_ = 0.0f;   // breaking height at the tip wall (reduced in the surf zone)
  int own_ = 1, oth_ = 1;
  int geometry_walls_ = 0;  // walls kept by geometry for finish_geometry
  int S_ = 1;           // start wall of the sweeps
  bool error_ = false;
  float last_y_ = 0.0f;  // distance to the breaker line in the last pass of the iteration
  float last_V_ = 0.0f;  // angle into the lit zone in that pass
};

void Kdgoda::clear_outside_window() {
  for (int i = 1; i <= win_.i1 - 1; ++i) o_.HB(i) = 0.0f;
  for (int i = win_.i2 + 1; i <= nx_ + 1; ++i) o_.HB(i) = 0.0f;
}

void Kdgoda::set_up() {
  const int c = sd_.c;
  R_ = sd_.smax / sd_.smaxw;
  if (sd_.q == 1) {
    win_.theta1 = sd_.theta;
    win_.W1 = c;
    win_.c1 = sd_.ktn;
  } else {
    win_.c2 = sd_.ktn;
  }
  Array1<float>& rdy = sd_.q == 1 ? d_.RDY1 : d_.RDY2;
  rdy.fill(1, nx_ + 1, 1.0f);

  if (c >= 1) {
    // The undiffracted wave at the tip: the first side's sweeps may have
    // darkened the wall of the second side's tip already.
    const TipBreaking tb =
        tip_breaking(undiffracted_height(m_, c), m_.cfg.GAMMA, sd_.d, sd_.smax, sd_.smaxw);
    R_ = tb.R;
    Htip_ = tb.Htip;
  } else {
    Htip_ = 0.0f;
  }

  if (sd_.q == 1) {
    d_.KDT.fill(1, nx_ + 1, 0.0f);
    d_.KDT1.fill(1, nx_ + 1, 0.0f);
  }

  // The walls of the two tips, and the window's range between the groin
  // walls met beyond them.
  if (sd_.q == 1) {
    own_ = std::max(c, 1);
    oth_ = s_.IXTP(win_.tip2);
  } else {
    own_ = std::max(s_.IXTP(win_.tip1), 1);
    oth_ = c;
  }
  if (oth_ == RIGHT_END) oth_ = nx_ + 1;
  if (sd_.q == 1) {
    win_.i1 = 1;
    for (int i = std::min(own_, nx_ + 1); i >= 1; --i)
      if (groin_wall(s_, i)) {
        win_.i1 = i;
        break;
      }
    win_.i2 = nx_ + 1;
    for (int i = std::max(oth_, 1); i <= nx_ + 1; ++i)
      if (groin_wall(s_, i)) {
        win_.i2 = i;
        break;
      }
  }
}

bool Kdgoda::casts_shadow() {
  const int c = sd_.c;
  if (c == LEFT_END) {
    d_.KDT1.fill(1, win_.i2, 1.0f);
    win_.theta1 = -999.0f;
    return false;
  }
  if (c == RIGHT_END) {
    d_.KDT.fill(win_.i1, nx_ + 1, 1.0f);
    sd_.theta = 999.0f;
  }
  const int b = sd_.q == 1 ? c - 1 : c;
  // A breakwater whose end cell at this tip touches the shoreline, under
  // waves heading into its lee: no wave turns around the tip. The window's
  // own walls up to the tip are lit, the lee beyond it gets nothing from
  // this window (its waves come through the breakwater), on either side of
  // the coast alike. A more open window's coefficients at the tip say so,
  // for the breakwater's window that takes their complement.
  if (b >= 1 && b <= nx_ && (s_.LDB(b) == ldb::SEAWARD || s_.LDB(b) == ldb::TOMBOLO) &&
      o_.DBY(b) - o_.Y(b) < 0.02) {
    if (sd_.q == 1 && sd_.theta <= 0.0f) {
      d_.KDT1.fill(c, win_.i2, 1.0f);
      if (sd_.F == 1)
        for (int Z = win_.i1; Z <= win_.i2; ++Z) d_.KDMAT(sd_.p, Z) = d_.KDT1(Z);
      win_.theta1 = -999.0f;
      return false;
    }
    if (sd_.q == 2 && sd_.theta >= 0.0f) {
      // Marked lit up to the tip, dark after it (lit_wall).
      attached_ = true;
      d_.KDT.fill(win_.i1, c, -1.0f);
      if (sd_.F == 1)
        for (int Z = c + 1; Z <= win_.i2; ++Z) d_.KDMAT(sd_.p, Z) = 0.0f;
      sd_.theta = 999.0f;
    }
  }
  S_ = start_wall();
  return true;
}

int Kdgoda::start_wall() const {
  const int c = sd_.c;
  if (c == 1) return 2;
  if (c == nx_ + 1 || c == RIGHT_END) return nx_;
  if (groin_wall(s_, c)) return sd_.q == 1 ? c + 1 : c - 1;
  return c;
}

void Kdgoda::sweep(int from, int to, int step, int sweep_no) {
  bool dark = false;
  for (int Z = from; step > 0 ? Z <= to : Z >= to; Z += step) {
    // A wall the sweep reaches in the dark gets nothing from this window,
    // a groin on a breakwater end included: its waves come from the windows
    // that reach it lit, whatever the order of the pass.
    if (dark) o_.HB(Z) = 0.0f;
    else dark = lit_wall(Z, sweep_no);
    if (error_) return;
  }
}

bool Kdgoda::lit_wall(int Z, int sweep_no) {
  const int c = sd_.c;
  const int q = sd_.q;
  float x = c >= 1 ? distance(d_, c, Z) : 0.0f;
  int g = 0;

  // Nothing turns around an attached tip into the lee beyond it.
  if (attached_ && sweep_no == 1 && Z > c) {
    o_.HB(Z) = 0.0f;
    return true;
  }

  // Beyond the window's tips (up the coast from the far tip, down the
  // coast from the first one, the start wall aside) a tombolo wall darkens
  // the sweep behind it, and the marks of this window's walls are not read,
  // on either sweep alike.
  bool skip_marks = false;
  if (sweep_no == 1 && Z > 1 && Z >= oth_) {
    if (s_.LDB(Z - 1) == ldb::TOMBOLO) {
      o_.HB(Z) = 0.0f;
      return true;
    }
    skip_marks = true;
  }
  if (!skip_marks && sweep_no == 2 && s_.LDB(Z) == ldb::TOMBOLO && Z <= own_) {
    if (Z != S_) {
      o_.HB(Z) = 0.0f;
      return true;
    }
    return false;
  }
  if (sweep_no == 2 && Z <= own_ && Z != S_) skip_marks = true;

  if (!skip_marks) {
    // A wall marked before an attached breakwater tip is lit.
    if (q == 2 && d_.KDT(Z) == -1.0f) {
      d_.KDT(Z) = 1.0f;
      store(Z, x, sweep_no);
      return false;
    }
    // A groin tip beside a groin window: the lee side of the groin.
    if (groin_wall(s_, c)) {
      if (q == 1 && sd_.theta > -180.0f && sd_.theta <= 0.0f && neighbour(win_.before()) < 0.0f) {
        // No shadow from this tip: the coefficient is 1 on both arrays, so
        // that a partly transmitting window keeps it.
        d_.KDT(Z) = 1.0f;
        d_.KDT1(Z) = 1.0f;
        g = 1;
      } else if (q == 2 && sd_.theta >= 0.0f && sd_.theta < 180.0f &&
                 neighbour(win_.after()) < 0.0f) {
        d_.KDT(Z) = 1.0f;
        g = 2;
      }
    }
  }

  // No waves break inside an inlet.
  if (inside_inlet(s_, Z)) {
    if (q == 1) {
      d_.KDT1(Z) = 0.0f;
    } else {
      d_.KDT(Z) = 0.0f;
      o_.HB(Z) = 0.0f;
      o_.CGB(Z) = 0.0f;
      combine(Z, x, sweep_no);
    }
    return false;
  }

  bool goes_dark = false;
  if (groin_wall(s_, Z)) {
    goes_dark = true;
    if (Z == c) {
      if (q == 1 && neighbour(win_.before()) < 0.0f) {
        d_.KDT1(Z) = 1.0f;
        combine(Z, 0.0f, sweep_no);
        return true;
      }
      if (q == 2 && neighbour(win_.after()) < 0.0f) {
        d_.KDT(Z) = 1.0f;
        combine(Z, 0.0f, sweep_no);
        return true;
      }
    }
  }

  if (sweep_no == 2 && Z == S_) return goes_dark;

  if (g == 1) {
    if (win_.ktw < 0.99f) store(Z, x, sweep_no);
    return goes_dark;
  }
  if (c == RIGHT_END || g == 2) {
    combine(Z, x, sweep_no);
    return goes_dark;
  }
  if (sd_.F == 0) {
    store(Z, x, sweep_no);
    return goes_dark;
  }

  if (!iterate(Z)) return true;
  near_tip(Z, sweep_no);
  if (last_y_ > 0.0f && win_.ktw == 1.0f && c >= 1 && d_.LAS(c) != 1)
    near_structure(Z, last_V_, last_y_);
  store(Z, x, sweep_no);
  return goes_dark;
}

// The coefficient at the walls from the start wall to both ends of the
// window, each iterated with the breaker line it moves. A wall's passes read
// only its own shoreline and the window's constants, so all the walls are
// iterated side by side, the arctangent and the exponential of each pass
// through the array kernels; a wall leaves the list once it has converged.
// The sweeps take the results in their order (iterate).
void Kdgoda::iterate_walls() {
  const int first = std::min(S_, win_.i1), last = std::max(S_, win_.i2);
  const int p = sd_.p;
  const float gamma = m_.cfg.GAMMA;
  const float d = sd_.d, H = Htip_, R = R_, theta = sd_.theta;
  const bool left = sd_.q == 1;
  const bool neighbour_groin = neighbour(left ? win_.before() : win_.after()) < 0.0f;
  const bool at_groin = s_.LDG(sd_.c) == ldg::DIFFRACTING && neighbour_groin;
  int count = 0;
  for (int Z = first; Z <= last; ++Z) {
    ++count;
    d_.ITWALL(count) = Z;
    d_.ITX(count) = distance(d_, sd_.c, Z);
    d_.ITYD(count) = s_.YTP(p) - shore_at_wall(m_, Z);
    d_.ITKD(count) = 1.0f;
    d_.ITKDP(count) = 1.0f;
    d_.KDITOK(Z) = 0;
  }
  for (int n = 1; count > 0 && n < MAX_PASSES; ++n) {
    for (int j = 1; j <= count; ++j) {
      float y = d_.ITYD(j) * (1.0f - d_.ITKD(j) * H / gamma / d);
      if (std::fabs(y) < 0.01f) y = 0.01f;
      d_.ITY(j) = y;
      d_.ITA(j) = d_.ITX(j) / y;
    }
    atan_each(&d_.ITA(1), count, &d_.ITA(1));
    // ITA: the angle into the lit zone V, then 2 R V and its exponential.
    for (int j = 1; j <= count; ++j) {
      const float x = d_.ITX(j);
      float a = d_.ITA(j), V;
      if (left) {
        if (a < 0.0f && x > 0.0f) a = HALF_PI - a;
        else if (a > 0.0f && x < 0.0f) a = -HALF_PI;
        V = a - theta;
      } else {
        if (a < 0.0f && x > 0.0f) a = HALF_PI;
        else if (a > 0.0f && x < 0.0f) a = -HALF_PI - a;
        V = theta - a;
      }
      V = std::min(V, 6.0f);
      d_.VIT(d_.ITWALL(j)) = V;
      d_.ITA(j) = 2.0f * R * V;
    }
    exp_each(&d_.ITA(1), count, &d_.ITA(1));
    int kept = 0;
    for (int j = 1; j <= count; ++j) {
      float KD = kd_of_exponential(d_.ITA(j));
      if (at_groin) KD = kd_at_groin(KD, sd_.gtip, sd_.ktn);
      const int Z = d_.ITWALL(j);
      d_.KDIT(Z) = KD;
      if (std::fabs(d_.ITKDP(j) - KD) * H <= 0.025f) {
        d_.YIT(Z) = d_.ITY(j);
        d_.KDITOK(Z) = 1;
        continue;
      }
      // Relaxed toward the new value, more strongly as the passes go on.
      float kd = d_.ITKD(j);
      if (n <= 4) kd = KD;
      else if (n <= 9) kd = (3.0f * kd + KD) / 4.0f;
      else {
        const float w = static_cast<float>(std::min(n, 70) / 10 + 3);
        kd = (w * kd + KD) / (w + 1.0f);
      }
      // The wall stays in the list, moved up over those that left it.
      ++kept;
      d_.ITWALL(kept) = Z;
      d_.ITX(kept) = d_.ITX(j);
      d_.ITYD(kept) = d_.ITYD(j);
      d_.ITKD(kept) = kd;
      d_.ITKDP(kept) = KD;
    }
    count = kept;
  }
}

// The coefficient at wall Z from the iteration of its window side: false,
// with the report, where it did not converge.
bool Kdgoda::iterate(int Z) {
  d_.KDT(Z) = d_.KDIT(Z);
  if (d_.KDITOK(Z) == 0) {
    report(m_, Msg::KdNotConverged);
    d_.KDERROR = 1;
    error_ = true;
    return false;
  }
  last_y_ = d_.YIT(Z);
  last_V_ = d_.VIT(Z);
  return true;
}

// Close to the tip's own line the shoreline sees the undiffracted wave.
void Kdgoda::near_tip(int Z, int sweep_no) {
  // On the window's own side of the tip, and at the start wall (the tip's
  // wall), which only the first sweep computes.
  if (sd_.q != sweep_no && Z != S_) return;
  const float dy = std::max(s_.YTP(sd_.p) - shore_at_wall(m_, Z), 0.0f);
  const float h = d_.LTP(sd_.p) / 2.0f;
  if (dy <= h) {
    const float rho = dy / h;
    (sd_.q == 1 ? d_.RDY1 : d_.RDY2)(Z) = rho;
    d_.KDT(Z) = (1.0f - rho) + d_.KDT(Z) * rho;
  }
}

// A neighbouring structure close by on the window side changes the
// coefficient: raised toward 1 where it reflects waves in, lowered where it
// shelters.
void Kdgoda::near_structure(int Z, float V, float y) {
  const int p = sd_.p;
  const float th = sd_.theta;
  float sgeo = 0.0f, G = 0.0f;
  if (sd_.q == 1) {
    if (neighbour(win_.before()) < 0.0f || p <= 1) return;
    // The far tip of the neighbouring structure (of all its segments).
    int far = p - 1;
    while (joined_to_previous(s_, d_, far)) --far;
    const int cn = s_.IXTP(far);
    if (cn < 1 || d_.LAS(cn) == 1) return;
    sgeo = std::tan(-th) + std::tan(th + V);
    G = width(d_, cn, sd_.c);
  } else {
    if (neighbour(win_.after()) < 0.0f || p >= s_.NTP) return;
    int far = p + 1;
    while (far < s_.NTP && joined_to_previous(s_, d_, far)) ++far;
    const int cn = s_.IXTP(far);
    if (cn < 1 || d_.LAS(cn) == 1) return;
    sgeo = std::tan(th) + std::tan(V - th);
    G = width(d_, sd_.c, cn);
  }
  float r = G > 0.0f ? sgeo * y / G : 0.0f;
  r = std::max(-1.0f, std::min(1.0f, r));
  float& kd = d_.KDT(Z);
  if (r > 0.0f) {
    const float f = std::pow(r, 0.33f) - 2.0f * r + 1.0f;
    kd = std::max(kd, std::sqrt(std::max(0.0f, 1.0f - f * f * (1.0f - kd * kd))));
  } else if (r < 0.0f) {
    const float f = 2.0f * r + std::pow(-r, 0.33f) + 1.0f;
    if (f < 1.0f) kd *= f;
  }
}

void Kdgoda::store(int Z, float x, int sweep_no) {
  if (sd_.q == 1) {
    d_.KDT1(Z) = d_.KDT(Z);
    if (sd_.F == 1) d_.KDMAT(sd_.p, Z) = d_.KDT(Z);
    return;
  }
  combine(Z, x, sweep_no);
}

void Kdgoda::combine(int Z, float x, int sweep_no) {
  if (sd_.q == 1) return;
  const int p = sd_.p;
  const int c = sd_.c;
  const int p1 = win_.tip1;
  // Each side either computed its coefficient or takes the complement of
  // the one its more open neighbour computed at the common tip.
  if (sd_.F == 1) {
    d_.KDMAT(p, Z) = d_.KDT(Z);
  } else if (c != RIGHT_END && s_.IXTP(p1) >= 1) {
    d_.KDT(Z) = kd_complement(d_.KDMAT(p, Z));
  }
  if (win_.first_borrows) d_.KDT1(Z) = kd_complement(d_.KDMAT(p1, Z));
  o_.HB(Z) = d_.KDT(Z) * d_.KDT1(Z) * o_.HB(Z);
  if (win_.ktw <= 0.99f) o_.HB(Z) *= win_.ktw;
  // A groin bounding the window: its wall lies in the groin's lee when the
  // waves at its tip head away from the window. At exactly normal incidence
  // it is in neither lee: each of the two windows beside it gives half its
  // energy.
  const bool left_groin = Z == win_.i1 && Z != 1;
  const bool right_groin = Z == win_.i2 && Z != nx_ + 1;
  if (groin_wall(s_, Z) && (left_groin || right_groin)) {
    const float zt = d_.ZTIP(Z);
    if ((left_groin && zt > 0.0f) || (right_groin && zt < 0.0f)) {
      o_.HB(Z) = 0.0f;
      return;
    }
    if (zt == 0.0f) o_.HB(Z) *= kHalfEnergy;
  }
  if (!(sweep_no == 2 && Z == S_)) geometry(Z, x);
}

// The shadow region of wall Z with the geometric angle from the tip(s) to
// its breaking point, formed for the walls of a sweep together once it has
// passed them (finish_geometry): the wall, x and its breaking height now are
// kept. (The group velocity at the window's breaking depth is not formed:
// nothing reads it; the transport takes CGTOT of the combined field.)
void Kdgoda::geometry(int Z, float x) {
  const int j = ++geometry_walls_;
  d_.GEOWALL(j) = Z;
  d_.GEOX(j) = x;
  d_.GEOHB(j) = o_.HB(Z);
}

// The shadow regions of the walls kept by geometry, in their order, the
// arctangents of all of them through the array kernel; nothing in a sweep
// reads REG or ZGEOM, and the values each wall's angles come from are those
// of its turn in the sweep.
void Kdgoda::finish_geometry() {
  const int n = geometry_walls_;
  geometry_walls_ = 0;
  if (n == 0) return;
  const float gamma = m_.cfg.GAMMA;
  const bool own_tip = sd_.c != RIGHT_END;
  const bool first_tip = win_.W1 >= 0;
  const int p1 = win_.tip1;
  // GEOA, GEOB: the tangents of the angles from the window's own tip and
  // from its first tip, then the angles.
  for (int j = 1; j <= n; ++j) {
    const int Z = d_.GEOWALL(j);
    const float x = d_.GEOX(j), hb = d_.GEOHB(j);
    const float ys = shore_at_wall(m_, Z);
    if (own_tip) {
      float y = (s_.YTP(sd_.p) - ys) * (1.0f - hb / gamma / sd_.d);
      if (std::fabs(y) < 0.01f) y = 0.01f;
      d_.GEOA(j) = x / y;
    }
    if (first_tip) {
      const float x1 = distance(d_, win_.W1, Z);
      const float d1 = s_.DTP(p1);
      float y1 = (s_.YTP(p1) - ys) * (d1 > 0.0f ? 1.0f - hb / gamma / d1 : 1.0f);
      if (std::fabs(y1) < 0.01f) y1 = 0.01f;
      d_.GEOB(j) = x1 / y1;
    }
  }
  if (own_tip) atan_each(&d_.GEOA(1), n, &d_.GEOA(1));
  if (first_tip) atan_each(&d_.GEOB(1), n, &d_.GEOB(1));
  for (int j = 1; j <= n; ++j) {
    const int Z = d_.GEOWALL(j);
    const float x = d_.GEOX(j);
    float a = 0.0f;
    if (own_tip) {
      a = d_.GEOA(j);
      if (a < 0.0f && x > 0.0f) a = HALF_PI;
      else if (a > 0.0f && x < 0.0f) a = -HALF_PI - a;
    }
    if (first_tip) {
      const float x1 = distance(d_, win_.W1, Z);
      float b = d_.GEOB(j);
      if (b < 0.0f && x1 > 0.0f) b = HALF_PI - b;
      else if (b > 0.0f && x1 < 0.0f) b = -HALF_PI;
      const bool shade_here = a > sd_.theta;
      const bool shade_first = b < win_.theta1;
      if (!shade_here && shade_first) {
        d_.REG(Z) = 1;
        d_.ZGEOM(Z) = b;
      } else if (!shade_here) {
        d_.REG(Z) = 0;
        d_.ZGEOM(Z) = -99.0f;
      } else if (!shade_first) {
        d_.REG(Z) = 2;
        d_.ZGEOM(Z) = a;
      } else {
        d_.REG(Z) = 12;
        d_.ZGEOM(Z) = (a + b) / 2.0f;
      }
    } else if (a > sd_.theta) {
      d_.REG(Z) = 2;
      d_.ZGEOM(Z) = a;
    } else {
      d_.REG(Z) = 0;
      d_.ZGEOM(Z) = -99.0f;
    }
  }
}

// ZBREAK: the diffracted waves of the window refracted to breaking over
// the local shoreline, from the tip they turn around (or the undiffracted
// wave where lit).
void ZBREAK(Model& m, const WindowPass& win) {
  const A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  A2Other& o = m.oth;
  const float gamma = m.cfg.GAMMA;
  for (int i = win.i1; i <= win.i2; ++i) {
    if (o.HB(i) <= 0.01f) {
      o.HB(i) = 0.0f;
      o.ZB(i) = 0.0f;
      continue;
    }
    float l = o.ZB(i), h = o.KBR(i);
    switch (d.REG(i)) {
      case 1: {
        const float r = d.RDY1(i);
        d.ZGEOM(i) = d.ZGEOM(i) * r + o.ZB(i) * (1.0f - r);
        l = d.ZGEOM(i);
        h = win.k1 * r + o.KBR(i) * (1.0f - r);
        if (win.t > 1 && s.TRANDB(win.before()) < 0.0f && win.c1 < 0.0f) {
          const float P = std::pow(-win.c1, 0.2f);
          l = d.ZGEOM(i) * (1.0f - P) + o.ZB(i) * P;
          h = win.k1 * (1.0f - P) + o.KBR(i) * P;
        }
        break;
      }
      case 2: {
        const float r = d.RDY2(i);
        d.ZGEOM(i) = d.ZGEOM(i) * r + o.ZB(i) * (1.0f - r);
        l = d.ZGEOM(i);
        h = win.k2 * r + o.KBR(i) * (1.0f - r);
        if (win.after() <= s.NWIN && s.TRANDB(win.after()) < 0.0f && win.c2 < 0.0f) {
          const float P = std::pow(-win.c2, 0.2f);
          l = d.ZGEOM(i) * (1.0f - P) + o.ZB(i) * P;
          h = win.k2 * (1.0f - P) + o.KBR(i) * P;
        }
        break;
      }
      case 12:
        l = d.ZGEOM(i);
        h = 0.5f * (win.k1 + win.k2);
        break;
      default:
        break;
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
                      ((i == win.i1 && d.REG(i) == 1) || (i == win.i2 && d.REG(i) == 2));
    if (!held && h <= kb) o.ZB(i) = std::asin(h * std::sin(l - mz) / kb) + mz;
  }
}

// The tip of side q of window w and what the diffraction of that side
// needs; false when the tip list has no tip there.
bool side_tip(Model& m, const WindowPass& win, int q, Side& sd) {
  const A2Spd& s = m.spd;
  const A2Dif& d = m.dif;
  const int p = q == 1 ? win.tip1 : win.tip2;
  sd.q = q;
  sd.p = p;
  sd.c = s.IXTP(p);
  sd.d = s.DTP(p);
  if (sd.c >= 0) {
    sd.theta = d.TIPZ(p);
    sd.H = d.TIPH(p);
    // The spreading of the wave of the tip's own wall.
    const SparamResult sp = SPARAM(sd.d, 2.0f * m.cfg.PI / m.xrw.TRF(std::max(sd.c, 1)));
    sd.smax = sp.SMAX;
    sd.smaxw = sp.SMAXW;
    sd.gtip = GTIP(m, sd.c, sd.H, sd.theta, s.YTP(p));
  } else {
    sd.smax = sd.smaxw = 1.0f;
    sd.theta = 0.0f;
    sd.H = 0.0f;
    sd.gtip = 0.0f;
  }
  return true;
}

// The waves a window starts from: the undiffracted breaking waves, none
// inside an inlet.
void undiffracted_waves(Model& m) {
  A2Other& o = m.oth;
  for (int i = 1; i <= m.cfg.NX + 1; ++i) {
    o.HB(i) = undiffracted_height(m, i);
    o.ZB(i) = o.ZBR(i);
    o.CGB(i) = inside_inlet(m.spd, i) ? 0.0f : o.CGBR(i);
  }
}

// The coefficient of the window beside side q (w-1 or w+1), as the tip's
// state makes it.
float neighbour_coefficient(const Model& m, const WindowPass& win, const Side& sd) {
  const A2Spd& s = m.spd;
  if (sd.c < 1) return win.ktw;
  const int tn = sd.q == 1 ? win.before() : win.after();
  float ktn = tn >= 1 && tn <= s.NWIN ? s.TRANDB(tn) : win.ktw;
  if (s.IBURYTP(sd.p) == 1 || s.LDG(sd.c) == ldg::UNDER_BREAKWATER ||
      (sd.c <= m.cfg.NX && s.LDB(sd.c) == ldb::BURIED))
    ktn = 1.0f;
  if (s.LDG(sd.c) == ldg::DIFFRACTING && ktn < 0.0f) {
    const int j = m.dif.GROINAT(sd.c);
    ktn = j > 0 ? -s.PERM(j) : ktn;
  }
  return ktn;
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

bool diffract_windows(Model& m) {
  A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  A2Other& o = m.oth;
  const int nx = m.cfg.NX;
  const int nw = nx + 1;

  tip_waves(m);
  // The windows open in this step (a computed transmission may close one).
  s.NWINOPEN = 0;
  for (int w = 1; w <= s.NWIN; ++w)
    if (s.TRANDB(w) >= kWindowOpen) ++s.NWINOPEN;

  // The pass order follows the coefficients, which a computed transmission
  // changes every step.
  if (s.KTVAR == 1) order_windows(s, d);
  // A breakwater cut into segments of equal transmission acts as one: the
  // windows joined at their shared tips are one window of the pass.
  // A window inside the one before it (its first tip buried) is no window
  // of the pass either.
  auto taken_before = [&](int w) {
    return d.NOSTRUCT != 1 && (joined_to_previous(s, d, w) || inside_window_before(s, w));
  };
  int runs = 0;
  for (int w = 1; w <= s.NWIN; ++w)
    if (s.TRANDB(w) >= kWindowOpen && !taken_before(w)) ++runs;

  // Window by window in the pass order, each diffracted around its first
  // tip and then its second; the second side combines the two tips'
  // coefficients, the window's waves break over the local shoreline and are
  // added to those of the windows before.
  int k = 0;
  for (int j = 1; j <= s.NWIN; ++j) {
    WindowPass win;
    win.t = d.IWIND(j);
    win.ktw = s.TRANDB(win.t);
    if (!(win.ktw >= kWindowOpen)) continue;  // closed window
    win.t2 = win.t;
    if (d.NOSTRUCT != 1) {
      if (taken_before(win.t)) continue;  // taken with the window before
      while (win.t2 < s.NWIN && joined_to_previous(s, d, win.t2 + 1)) ++win.t2;
    }
    win.tip1 = standing_tip(s, win.t);
    win.tip2 = standing_tip(s, win.t2 + 1);
    ++k;
    for (int q = 1; q <= 2; ++q) {
      Side sd;
      side_tip(m, win, q, sd);
      const float ktip = sd.c >= 0 ? d.TIPK(sd.p) : o.AKDEEP;
      if (q == 1) {
        win.k1 = ktip;
        undiffracted_waves(m);
      } else {
        win.k2 = ktip;
      }
      if (d.NOSTRUCT == 1) {
        // Every tip is buried: nothing sheds a shadow and the first open
        // window carries the undiffracted wave to every wall; the others,
        // each the same wave again, add nothing.
        win.i1 = 1;
        win.i2 = nw;
        if (k > 1) o.HB.fill(1, nw, 0.0f);
        continue;
      }
      sd.ktn = neighbour_coefficient(m, win, sd);
      sd.F = win.ktw > sd.ktn ? 1 : 0;
      if (q == 1) win.first_borrows = sd.F == 0 && sd.c >= 1;

      // What the tip does to the walls of the window: nothing where it casts
      // no shadow; otherwise the coefficients of all the walls it may shade,
      // then the walls swept from the tip up the coast and down, the shadow
      // regions of each sweep's walls once it has passed them.
      Kdgoda tip(m, win, sd);
      tip.set_up();
      if (!tip.casts_shadow()) continue;
      if (tip.computes()) tip.iterate_walls();
      tip.sweep_up();
      tip.finish_geometry();
      if (tip.failed()) return false;
      tip.sweep_down();
      tip.finish_geometry();
      if (tip.failed()) return false;
      if (q == 2) tip.clear_outside_window();
    }
    if (d.NOSTRUCT != 1) ZBREAK(m, win);
    HZSUM(m, k, runs, win.i1, win.i2);
    if (k == runs) finish_breaking_field(m);
  }
  return true;
}

}  // namespace shoalix
