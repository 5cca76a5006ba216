#include "waves/breaking_field.hpp"

#include <algorithm>
#include <cmath>

#include "core/libm_kernels.hpp"
#include "model/model.hpp"
#include "waves/wave_kernels.hpp"

namespace shoalix {

void HZSUM(Model& m, int k, int nwinopen, int i1, int i2) {
  A2Other& o = m.oth;
  const int nw = m.cfg.NX + 1;
  if (k == 1) {
    for (int i = 1; i <= nw; ++i) {
      o.HBTOT(i) = 0.0f;
      o.ZBTOT(i) = 0.0f;
      o.HZTOT(i) = 0.0f;
    }
  }
  // WORK1, WORK2: 2 ZB of the window's walls and its sine.
  if (i2 >= i1) {
    for (int i = i1; i <= i2; ++i) o.WORK1(i) = 2.0f * o.ZB(i);
    sin_each(&o.WORK1(i1), i2 - i1 + 1, &o.WORK2(i1));
  }
  for (int i = i1; i <= i2; ++i) {
    o.HBTOT(i) += o.HB(i) * o.HB(i);
    o.HZTOT(i) += o.HB(i) * o.HB(i) * o.WORK2(i);
  }
  if (k == nwinopen) {
    // WORK1, WORK2: the sine of twice the combined angle and its arcsine,
    // where some window has brought waves.
    for (int i = 1; i <= nw; ++i) {
      const float s = o.HBTOT(i);
      o.WORK1(i) = s > 0.0f ? o.HZTOT(i) / s : 0.0f;
    }
    asin_each(&o.WORK1(1), nw, &o.WORK2(1));
    for (int i = 1; i <= nw; ++i) {
      const float s = o.HBTOT(i);
      if (s > 0.0f) {
        o.HBTOT(i) = std::sqrt(s);
        o.ZBTOT(i) = 0.5f * o.WORK2(i);
      } else {
        o.HBTOT(i) = 0.0f;
        o.ZBTOT(i) = 0.0f;
      }
    }
  }
}

namespace {

// A breakwater's rule at wall i: waves transmitted through it (HBR scaled by
// v, no angle) or blocked; either way no height-gradient transport there.
void transmitted(A2Other& o, int i, float v) {
  o.HB2(i) = o.HBR(i) * v;
  o.ZB2(i) = 0.0f;
  o.ITRAP(i) = 1;
}
void blocked(A2Other& o, int i) {
  o.HB2(i) = 0.0f;
  o.ZB2(i) = 0.0f;
  o.ITRAP(i) = 1;
}

// What a breakwater rule does to a wall: nothing, the transmitted waves, or
// no waves.
enum LeeMark : int { kUntouched = 0, kTransmitted = 1, kBlocked = 2 };

// The rule of a breakwater with a diffracting groin on its end tip, walls
// i1..i2+1 in increasing order (first = false), or its mirror image for a
// groin on the first tip, walls i2+1 down to i1 (first = true): from the
// first tombolo cell on, every wall lies in the closed lee (transmitted),
// blocked between two tombolo cells and at the groin.
template <class Mark>
void groin_tip_lee(const Model& m, int i1, int i2, bool first, Mark mark) {
  const A2Spd& s = m.spd;
  auto tombolo = [&](int i) { return i >= 1 && i <= m.cfg.NX && s.LDB(i) == ldb::TOMBOLO; };
  bool f = false;
  for (int k = i1; k <= i2 + 1; ++k) {
    const int i = first ? i1 + i2 + 1 - k : k;
    const int behind = first ? i : i - 1, ahead = first ? i - 1 : i;
    if (tombolo(behind)) f = true;
    if (tombolo(behind) && (tombolo(ahead) || s.LDG(i) == ldg::DIFFRACTING)) mark(i, kBlocked);
    else if (f && s.LDG(i) != ldg::DIFFRACTING) mark(i, kTransmitted);
  }
}

// Behind a breakwater that the shoreline has reached, the waves are those
// transmitted through it (at least 0.1 of the undiffracted height), and none
// between two tombolo cells or at a groin there. With groins on both tips
// the rules of the two tips both hold, a blocked wall staying blocked.
void breakwater_rules(Model& m) {
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  auto LDB = [&](int i) { return i >= 1 && i <= m.cfg.NX ? s.LDB(i) : ldb::NONE; };
  for (int b = 1; b <= s.NDB; ++b) {
    const int i1 = s.IXDBTP(1, b), i2 = s.IXDBTP(2, b);
    if (!(i2 > i1)) continue;
    const float v = std::max(s.TRANBW(b), 0.1f);
    auto apply = [&](int i, int how) {
      if (how == kBlocked) blocked(o, i);
      else if (how == kTransmitted) transmitted(o, i, v);
    };
    switch (s.IXDBTP(3, b)) {
      case dbgroin::AT_END_TIP:
      case dbgroin::AT_FIRST_TIP:
        groin_tip_lee(m, i1, i2, s.IXDBTP(3, b) == dbgroin::AT_FIRST_TIP, apply);
        break;
      case dbgroin::AT_BOTH_TIPS: {
        // WORK1 (free once the windows are combined): the mark of each wall.
        for (int i = i1; i <= i2 + 1; ++i) o.WORK1(i) = kUntouched;
        auto keep = [&](int i, int how) { o.WORK1(i) = std::max(o.WORK1(i), static_cast<float>(how)); };
        groin_tip_lee(m, i1, i2, false, keep);
        groin_tip_lee(m, i1, i2, true, keep);
        for (int i = i1; i <= i2 + 1; ++i) apply(i, static_cast<int>(o.WORK1(i)));
        break;
      }
      case dbgroin::NONE: {
        int j1 = 0, j2 = 0;
        for (int i = i1; i <= i2; ++i)
          if (LDB(i) == ldb::TOMBOLO) {
            if (j1 == 0) j1 = i;
            j2 = i;
          }
        if (j1 > 0 && j2 > j1)
          for (int i = j1 + 1; i <= j2; ++i) {
            if (LDB(i - 1) == ldb::TOMBOLO && LDB(i) == ldb::TOMBOLO) blocked(o, i);
            else transmitted(o, i, v);
          }
        break;
      }
      default:
        break;
    }
  }
}

// Inlet rules of the smoothed field: no waves break on the walls inside an
// inlet, and each mouth wall takes the smoothed wave of the beach wall
// outside it (walls 1 and NX+1 keep their combined values).
void inlet_mouth_waves(Model& m) {
  const int nx = m.cfg.NX;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  auto take = [&](int w, int from) {
    const bool end = from == 1 || from == nx + 1;
    o.HB2(w) = end ? o.HBTOT(from) : o.HB2(from);
    o.ZB2(w) = end ? o.ZBTOT(from) : o.ZB2(from);
  };
  for (int i = 2; i <= nx; ++i) {
    if (inside_inlet(s, i)) {
      o.HB2(i) = 0.0f;
      o.ZB2(i) = 0.0f;
    }
  }
  for (int k = 1; k <= s.NINL; ++k) {
    take(s.IINLS(k), s.IINLS(k) - 1);
    take(s.IINLE(k) + 1, s.IINLE(k) + 2);
  }
}

// Smoothing of the combined field next to groins and tombolos.
void smooth_breaking_field(Model& m) {
  const int nx = m.cfg.NX;
  const A2Spd& s = m.spd;
  A2Other& o = m.oth;
  for (int i = 2; i <= nx; ++i) {
    o.ITRAP(i) = 0;
    // A groin wall or a tombolo beyond the cell on either side closes that
    // side: the wall is blended with the open side only, and kept as it is
    // with both sides closed (a wall between two groins one cell apart).
    const bool right_closed = s.LDG(i + 1) == ldg::DIFFRACTING || s.LDB(i) == ldb::TOMBOLO;
    const bool left_closed = s.LDG(i - 1) == ldg::DIFFRACTING || s.LDB(i - 1) == ldb::TOMBOLO;
    if (s.LDG(i) == ldg::DIFFRACTING || (s.LDB(i - 1) == ldb::TOMBOLO && s.LDB(i) == ldb::TOMBOLO) ||
        (right_closed && left_closed)) {
      o.HB2(i) = o.HBTOT(i);
      o.ZB2(i) = o.ZBTOT(i);
    } else if (right_closed) {
      o.HB2(i) = (3.0f * o.HBTOT(i) + o.HBTOT(i - 1)) / 4.0f;
      o.ZB2(i) = (3.0f * o.ZBTOT(i) + o.ZBTOT(i - 1)) / 4.0f;
    } else if (left_closed) {
      o.HB2(i) = (3.0f * o.HBTOT(i) + o.HBTOT(i + 1)) / 4.0f;
      o.ZB2(i) = (3.0f * o.ZBTOT(i) + o.ZBTOT(i + 1)) / 4.0f;
    } else {
      o.HB2(i) = (2.0f * o.HBTOT(i) + o.HBTOT(i - 1) + o.HBTOT(i + 1)) / 4.0f;
      o.ZB2(i) = (2.0f * o.ZBTOT(i) + o.ZBTOT(i - 1) + o.ZBTOT(i + 1)) / 4.0f;
    }
  }
  if (s.NINL > 0) inlet_mouth_waves(m);
  breakwater_rules(m);
  for (int i = 2; i <= nx; ++i) {
    o.HBTOT(i) = o.HB2(i);
    o.ZBTOT(i) = o.ZB2(i);
  }
}

}  // namespace

void finish_breaking_field(Model& m) { smooth_breaking_field(m); }

}  // namespace shoalix
