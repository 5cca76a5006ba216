#include "waves/offin.hpp"

#include <array>

#include "core/limits.hpp"

namespace shoalix {

namespace {

using Work = std::array<float, dim::MAXCELLS>;  // one-based values yy(1..n) at [0..n-1]

// One running-mean pass of window m (odd, 3 <= m <= n) over yy(1..n) into
// yoff(1..n). Returns false when the window covers the grid (m >= n - 1): the
// contour is then flat at the first window mean and no further pass is needed.
bool smooth_pass(const Work& yy, Array1<float>& yoff, int n, int m) {
  auto at = [&yy](int i) { return yy[static_cast<std::size_t>(i - 1)]; };

  const int h = (m - 1) / 2;  // half window
  const int c = h + 1;        // first full-window centre
  const int e = n - h;        // last full-window centre
  // Midpoints of the end segments 1..c and e..n.
  const float a = static_cast<float>(c + 1) * 0.5f;
  const float b = static_cast<float>(n) - a + 1.0f;

  float s = 0.0f;
  for (int i = 1; i <= m; ++i) s += at(i);
  yoff(c) = s / static_cast<float>(m);

  if (m >= n - 1) {
    const float flat = yoff(c);
    for (int i = 1; i <= n; ++i) yoff(i) = flat;
    return false;
  }

  for (int i = c + 1; i <= e; ++i) {
    s = s - at(i - c) + at(i + h);
    yoff(i) = s / static_cast<float>(m);
  }

  // Straight line from the first position (cell 1) to the first mean (cell c).
  const float span = static_cast<float>(c - 1);
  const float y1 = at(1);
  const float yc = yoff(c);
  for (int i = 1; i <= h; ++i) {
    yoff(i) = (y1 + yc) / 2.0f + (static_cast<float>(i) - a) * (yc - y1) / span;
  }
  // Straight line from the last mean (cell e) to the last position (cell n).
  const float yn = at(n);
  const float ye = yoff(e);
  for (int i = e + 1; i <= n; ++i) {
    yoff(i) = (yn + ye) / 2.0f + (static_cast<float>(i) - b) * (yn - ye) / span;
  }
  return true;
}

}  // namespace

bool OFFIN(const Array1<double>& YOFFIN, Array1<float>& YOFF, int N, int& ISMOOTH) {
  // A window wider than the grid would average positions beyond the last
  // cell; it is limited to the grid once and for all.
  const bool limited = ISMOOTH > N;
  if (limited) ISMOOTH = N;

  int m = ISMOOTH;
  if (m <= 2) {
    for (int i = 1; i <= N; ++i) YOFF(i) = static_cast<float>(YOFFIN(i));
  } else {
    if (m % 2 == 0) {
      m = m - 1;
      ISMOOTH = m;  // later steps use the odd window directly
    }

    // Working copy of the line being smoothed (no allocation per step).
    SHOALIX_CHECK_INDEX(N <= dim::MAXCELLS, "cell count", N, dim::MAXCELLS);
    Work yy{};
    for (int i = 1; i <= N; ++i) yy[static_cast<std::size_t>(i - 1)] = static_cast<float>(YOFFIN(i));

    // Two passes: the second smooths the result of the first.
    if (smooth_pass(yy, YOFF, N, m)) {
      for (int i = 1; i <= N; ++i) yy[static_cast<std::size_t>(i - 1)] = YOFF(i);
      smooth_pass(yy, YOFF, N, m);
    }
  }

  // The offshore contour lies 300 m seaward of the smoothed shoreline.
  for (int i = 1; i <= N; ++i) YOFF(i) = YOFF(i) + 300.0f;
  return limited;
}

}  // namespace shoalix
