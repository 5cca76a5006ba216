#include "waves/window.hpp"

#include <algorithm>

#include "model/model.hpp"

namespace shoalix {

namespace {

constexpr int LEFT_END = -1;   // wall of the left grid-end tip
constexpr int RIGHT_END = -2;  // wall of the right grid-end tip

// Opens a gap at tip i of the list of n tips (i..n move up by one) and puts
// the tip (wall, distance, depth) there.
void insert_tip(A2Spd& s, int i, int wall, float y, float depth) {
  for (int j = s.NTP; j >= i; --j) {
    s.IXTP(j + 1) = s.IXTP(j);
    s.YTP(j + 1) = s.YTP(j);
    s.DTP(j + 1) = s.DTP(j);
  }
  ++s.NTP;
  s.IXTP(i) = wall;
  s.YTP(i) = y;
  s.DTP(i) = depth;
}

// Removes tip i; the list closes up.
void remove_tip(A2Spd& s, int i) {
  for (int j = i; j < s.NTP; ++j) {
    s.IXTP(j) = s.IXTP(j + 1);
    s.YTP(j) = s.YTP(j + 1);
    s.DTP(j) = s.DTP(j + 1);
  }
  s.IXTP(s.NTP) = 0;
  s.YTP(s.NTP) = 0.0f;
  s.DTP(s.NTP) = 0.0f;
  --s.NTP;
}

bool coincident(const A2Spd& s, int i, int j) {
  return s.IXTP(i) == s.IXTP(j) && s.YTP(i) == s.YTP(j);
}

// Structures that meet at one tip (a groin on a breakwater end, two
// breakwaters sharing a wall: tips on one wall at one distance) give it one
// depth, the mean of the different depths given for it. Which of the
// coinciding tips a window turns around depends on the order of the list,
// so that with the depth of one structure alone a coast and its mirror
// image would diffract around different tips.
void unify_tip_depths(A2Spd& s) {
  int i = 1;
  while (i <= s.NTP) {
    int j = i;
    while (j < s.NTP && coincident(s, j + 1, i)) ++j;
    if (j > i) {
      float sum = 0.0f;
      int n = 0;
      for (int k = i; k <= j; ++k) {
        bool repeated = false;
        for (int l = i; l < k; ++l) repeated = repeated || s.DTP(l) == s.DTP(k);
        if (!repeated) {
          sum += s.DTP(k);
          ++n;
        }
      }
      for (int k = i; k <= j; ++k) s.DTP(k) = sum / static_cast<float>(n);
    }
    i = j + 1;
  }
}

}  // namespace

void WINDOW(int NX, A2Spd& s, A2Dif& d) {
  // The window coefficients, built beside the breakwater coefficients they
  // are taken from; unassigned ones stay 0.
  static_assert(dim::MAXTIPS >= 4, "window list");
  unify_tip_depths(s);
  Array1<float> ttrand(dim::MAXTIPS, 0.0f);
  int state = 1;  // +1: the next gap is behind a breakwater; -1: open water
  int n = 1;      // window counter
  int k = 1;      // next breakwater coefficient
  d.WINDB.fill(0);

  // The start of the list.
  if (s.NTP >= 1 && s.IXTP(1) <= 0) {
    state = -1;
  } else if (s.NTP >= 1) {
    insert_tip(s, 1, s.IXTP(1), s.YTP(1), s.DTP(1));
    state = 1;
    if (s.IXTP(1) > 1) {
      s.IXTP(1) = LEFT_END;
      s.YTP(1) = 0.0f;
      s.DTP(1) = 0.0f;
    }
  }

  // The inner tips, each against the one before.
  for (int i = 2; i <= s.NTP - 1;) {
    if (coincident(s, i, i - 1)) {
      if (state == 1) {
        ttrand(n++) = -1.0f;
        state = -state;
      } else {
        d.LAS(s.IXTP(i)) = 1;
        remove_tip(s, i);
        state = 1;
        continue;  // the same position holds the next tip
      }
    } else {
      if (state == -1) {
        ttrand(n++) = 1.0f;
      } else {
        d.WINDB(n) = k;
        ttrand(n++) = s.TRANDB(k++);
      }
      state = -state;
    }
    ++i;
  }

  // The end of the list.
  if (s.NTP >= 2 && coincident(s, s.NTP, s.NTP - 1)) {
    remove_tip(s, s.NTP);
    --n;
    state = 1;
    if (s.IXTP(s.NTP) == NX + 1) d.LAS(NX + 1) = 1;
  }
  const int last = s.IXTP(s.NTP);
  if (last == NX + 1) {
    insert_tip(s, s.NTP + 1, last, s.YTP(s.NTP), s.DTP(s.NTP));
    ++n;
    ttrand(n) = -1.0f;
    if (state == -1) ttrand(n - 1) = 1.0f;
  } else if (last == RIGHT_END) {
    ttrand(n) = 1.0f;
  } else {
    if (state == -1) ttrand(n) = 1.0f;
    insert_tip(s, s.NTP + 1, RIGHT_END, 0.0f, 0.0f);
    ++n;
    ttrand(n) = s.TRANDB(k);
    d.WINDB(n) = k;
  }
  s.NWIN = n;

  s.NWINOPEN = 0;
  for (int w = 1; w <= s.NWIN; ++w) {
    if (ttrand(w) >= kWindowOpen) ++s.NWINOPEN;
    s.TRANDB(w) = ttrand(w);
  }

  order_windows(s, d);
}

void order_windows(const A2Spd& s, A2Dif& d) {
  // Fully open and closed windows first, in alongshore order; then the
  // partially transmitting ones, the more open before the less open (equal
  // ones in alongshore order), so that a window that takes the complement
  // of its more open neighbour's coefficients at a shared tip finds them
  // computed in the same step. Closed windows then leave IOWIND.
  int pos = 0;
  for (int w = 1; w <= s.NWIN; ++w)
    if (!partly_transmitting(s.TRANDB(w))) d.IWIND(++pos) = w;
  const int first_partial = pos + 1;
  for (int w = 1; w <= s.NWIN; ++w) {
    if (!partly_transmitting(s.TRANDB(w))) continue;
    int at = ++pos;
    while (at > first_partial && s.TRANDB(d.IWIND(at - 1)) < s.TRANDB(w)) {
      d.IWIND(at) = d.IWIND(at - 1);
      --at;
    }
    d.IWIND(at) = w;
  }
  int open = 0;
  for (int j = 1; j <= s.NWIN; ++j)
    if (s.TRANDB(d.IWIND(j)) >= kWindowOpen) d.IOWIND(++open) = d.IWIND(j);
  for (int j = open + 1; j <= s.NWIN; ++j) d.IOWIND(j) = 0;
}

void setup_windows(Model& m) {
  const A2Cfg& c = m.cfg;
  A2Spd& s = m.spd;
  A2Dif& d = m.dif;
  const int nx = c.NX;

  // Breakwater cross-sections and depths, in metres.
  for (int b = 1; b <= std::min(s.NDB, dim::MAXBWLIST); ++b) {
    s.HDB(b) *= c.LENFAC;
    s.BDB(b) *= c.LENFAC;
    s.D50DB(b) *= c.LENFAC;
    if (s.KTVAR == 1)
      d.ADB(b) = s.BDB(b) * s.HDB(b) + s.HDB(b) * s.HDB(b) / (2.0f * s.SSDB(b)) +
                 s.HDB(b) * s.HDB(b) / (2.0f * s.SHSDB(b));
    d.AVGDDB(b) = 0.5f * (s.DBDEP1(b) + s.DBDEP2(b)) * c.LENFAC;
  }

  if (s.NDG == 0 && s.NDB == 0) {
    // Only the two grid ends: one open window over the whole coast.
    s.NWIN = 1;
    s.NWINOPEN = 1;
    s.TRANDB(1) = 1.0f;
    d.IWIND(1) = 1;
    d.IOWIND(1) = 1;
    d.NOSTRUCT = 1;
  } else {
    WINDOW(nx, s, d);
    d.NOSTRUCT = 0;
  }

  d.KDMAT.resize(std::max(s.NTP, 1), nx + 1, 0.0f);
  for (int j = 1; j <= s.NGR; ++j) d.GROINAT(s.IXGR(j)) = j;
  d.XW(1) = 0.0;
  for (int i = 1; i <= nx; ++i) d.XW(i + 1) = d.XW(i) + static_cast<double>(c.DX(i));
}

}  // namespace shoalix
